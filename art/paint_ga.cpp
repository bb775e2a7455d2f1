// The GA panel's pictures: the background, six gauges with their needles and hands, the
// attitude ball and the lamp housings. Each face is centred on its needle's pivot.
#include "art/canvas.h"
#include "art/painters.h"
#include "art/palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

// Needle angle of the airspeed indicator, clockwise from 12 o'clock.
double airspeedAngle(double knots) {
    if (knots <= 40)
        return 0.75 * knots;
    if (knots <= 120)
        return 30 + 2.1875 * (knots - 40);
    return 211 + 1.4375 * (knots - 120);
}

// Needle angle of the vertical speed indicator, clockwise from 9 o'clock, for a climb.
double verticalSpeedAngle(double fpm) {
    const double u = std::abs(fpm) / 1000;
    const double angle = u <= 1 ? 70 * u : 30 + 40 * u;
    return fpm < 0 ? -angle : angle;
}

// A round gauge: a bezel ring out to `outer` and a black dial inside `dial`.
void paintGaugeCase(cairo_t* cr, double cx, double cy, double outer, double dial) {
    cairo_pattern_t* ring = cairo_pattern_create_linear(0, cy + outer, 0, cy - outer);
    cairo_pattern_add_color_stop_rgb(ring, 0, 0.36, 0.37, 0.40);
    cairo_pattern_add_color_stop_rgb(ring, 1, 0.10, 0.10, 0.11);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, outer, 0, 2 * std::numbers::pi);
    cairo_set_source(cr, ring);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);
    fillCircle(cr, cx, cy, dial + 1.2, hexColour(0x0a0a0b));
    fillCircle(cr, cx, cy, dial, palette::dialBlack);
}

void paintHub(cairo_t* cr, double x, double y, double radius) {
    fillCircle(cr, x, y, radius, hexColour(0x2a2b2d));
    strokeCircle(cr, x, y, radius - 0.4, 0.8, hexColour(0x8c8f94));
    fillCircle(cr, x, y, 1.0, hexColour(0x9a9da2));
}

// A white pointer standing straight up from (x, 0), pivoting at (x, pivotY).
void paintPointer(cairo_t* cr, double x, double pivotY, double tip, double base, double tipWidth,
                  double tail) {
    outlinePolygon(cr,
                   {{x - base, pivotY - tail},
                    {x + base, pivotY - tail},
                    {x + base * 0.9, pivotY + 5},
                    {x + tipWidth, tip - 5},
                    {x, tip},
                    {x - tipWidth, tip - 5},
                    {x - base * 0.9, pivotY + 5}},
                   0.5, palette::white, palette::outline);
}

// The lamp housings: a dark case and an unlit lens where the lit lamp is drawn.
void paintHousing(cairo_t* cr, double w, double h) {
    fillRect(cr, 0, 0, w, h, hexColour(0x55585e));
    fillRect(cr, 1, 1, w - 2, h - 2, hexColour(0x1a1b1d));
}

void paintDarkLens(cairo_t* cr, double x, double y, double w, double h, Rgba colour) {
    fillRect(cr, x, y, w, h, colour);
    fillRect(cr, x, y + h - 1, w, 1, hexColour(0xffffff, 0.08));
}

void clearCircle(cairo_t* cr, double cx, double cy, double radius) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_restore(cr);
}

void paintScrew(cairo_t* cr, double x, double y) {
    fillCircle(cr, x, y, 3.6, hexColour(0x151617));
    fillCircle(cr, x, y, 3.0, hexColour(0x5d6066));
    strokeLine(cr, {x - 2.2, y - 1.0}, {x + 2.2, y + 1.0}, 0.9, hexColour(0x1a1b1d));
}

} // namespace

constexpr double ballHalfWidth = 38;

// The ball at zero pitch: horizon on local row 47 (panel y 231, a unit below the pivot row, where
// the fixed wings' middle lies), x 64 on the pivot; one unit per degree of pitch, sky above. Only
// the disc inside the roll ring (38 units) shows, so the picture is cut to the columns within 38 of
// the pivot: the corners of its turning window (38 across and 50 up from the pivot) then stay
// inside the background's opening (63), under the roll ring, and none shows through a see-through
// panel.
void paintGaAttitudeBall(cairo_t* cr) {
    const double cx = 64, horizon = 47;
    cairo_rectangle(cr, cx - ballHalfWidth, -80, 2 * ballHalfWidth, 260);
    cairo_clip(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, horizon, 0, horizon + 70);
    cairo_pattern_add_color_stop_rgb(sky, 0, palette::sky.r, palette::sky.g, palette::sky.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, palette::skyHigh.r, palette::skyHigh.g,
                                     palette::skyHigh.b);
    cairo_rectangle(cr, 0, horizon, 128, 140);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    cairo_pattern_t* earth = cairo_pattern_create_linear(0, horizon, 0, horizon - 70);
    cairo_pattern_add_color_stop_rgb(earth, 0, palette::ground.r, palette::ground.g,
                                     palette::ground.b);
    cairo_pattern_add_color_stop_rgb(earth, 1, palette::groundLow.r, palette::groundLow.g,
                                     palette::groundLow.b);
    cairo_rectangle(cr, 0, -80, 128, horizon + 80);
    cairo_set_source(cr, earth);
    cairo_fill(cr);
    cairo_pattern_destroy(earth);

    // perspective lines in the ground half
    for (double slant : {-60.0, -35.0, -15.0, 15.0, 35.0, 60.0})
        strokeLine(cr, {cx, horizon}, dialPoint(cx, horizon, 70, 180 + slant), 0.9,
                   hexColour(0xf2f2ee, 0.55));

    fillRect(cr, 0, horizon - 1, 128, 2, palette::white);
    for (int pitch = 5; pitch <= 80; pitch += 5) {
        for (int side : {1, -1}) {
            const double y = horizon + side * pitch;
            if (pitch % 10 == 0) {
                fillRect(cr, cx - 12, y - 1, 24, 2, palette::white);
                char label[4];
                std::snprintf(label, sizeof label, "%d", pitch);
                drawPixelText(cr, digits3x5, label, cx - 22, y - 2, palette::white);
                drawPixelText(cr, digits3x5, label, cx + 15, y - 2, palette::white);
            } else if (pitch <= 30) {
                fillRect(cr, cx - 6, y - 0.5, 12, 1, palette::white);
            }
        }
    }
}

// The ring of the ball that turns with it: sky and ground halves and the bank pointer, open in
// the middle where the ball shows (38 units, the ball's half-width).
void paintGaRollOverlay(cairo_t* cr) {
    const double cx = 65, cy = 64, inner = ballHalfWidth - 0.5;
    cairo_save(cr);
    cairo_rectangle(cr, 0, cy, 128, 64);
    cairo_clip(cr);
    fillRing(cr, cx, cy, inner, 63.5, palette::skyHigh);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 128, cy);
    cairo_clip(cr);
    fillRing(cr, cx, cy, inner, 63.5, palette::groundLow);
    cairo_restore(cr);
    strokeCircle(cr, cx, cy, inner + 0.4, 0.8, hexColour(0x101010, 0.8));
    fillRect(cr, cx - 63.5, cy - 1, 63.5 - inner, 2, palette::white);
    fillRect(cr, cx + inner, cy - 1, 63.5 - inner, 2, palette::white);
    fillDialTriangle(cr, cx, cy, 49.5, 60.5, 0, 4.2, palette::outline);
    fillDialTriangle(cr, cx, cy, 50, 59.5, 0, 3.5, palette::white);
}

void paintGaBackground(cairo_t* cr) {
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 320, 0, 0);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.22, 0.23, 0.25);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.15, 0.16, 0.17);
    cairo_rectangle(cr, 0, 0, 475, 320);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    fillRect(cr, 0, 319, 475, 1, hexColour(0x5a5d62));
    fillRect(cr, 0, 0, 475, 1, hexColour(0x0c0c0d));

    for (Point p : {Point{7, 7}, Point{468, 7}, Point{7, 313}, Point{468, 313}})
        paintScrew(cr, p.x, p.y);

    // unlit gear lamp sockets under the lamps the panel draws, and their caption
    for (Point p : {Point{311.5, 130.5}, Point{304.5, 114.5}, Point{319.5, 114.5}}) {
        fillCircle(cr, p.x, p.y, 4.3, hexColour(0x0c0c0d));
        fillCircle(cr, p.x, p.y, 3.4, palette::lampDark);
    }
    drawPixelTextCentred(cr, digits3x5, "GEAR", 312, 103, hexColour(0xb9bcc2));

    // the attitude ball shows through here
    clearCircle(cr, 236, 232, 63);
}

// The picture's top edge is the ball's pivot row (panel y 232). The wings are orange bars two
// units deep just under it, their middle on panel y 231, where the ball's horizon and pitch
// lines are centred, so that level flight puts the horizon on the wings; a dark edge below
// only. The wings leave x 17 to 45 open, where a pitch line (24 wide) shows whole when it meets
// them.
void paintGaAttitudeSymbol(cairo_t* cr) {
    const double cx = 31, pivotRow = 30;
    outlinePolygon(cr, {{22, 0}, {40, 0}, {33, 10}, {29, 10}}, 0.5, hexColour(0x3b3d42),
                   palette::outline);
    outlinePolygon(cr, {{cx - 1.1, 10}, {cx + 1.1, 10}, {cx + 1.1, 24}, {cx - 1.1, 24}}, 0.4,
                   palette::orange, palette::outline);
    outlinePolygon(cr, {{cx - 4, pivotRow - 6}, {cx + 4, pivotRow - 6}, {cx, pivotRow - 1}}, 0.4,
                   palette::orange, palette::outline);
    for (double from : {2.0, 45.0}) {
        fillRect(cr, from - 0.5, pivotRow - 3, 16, 1, palette::outline);
        fillRect(cr, from, pivotRow - 2, 15, 2, palette::orange);
    }
}

// The case around the ball with the fixed bank scale: marks at 10, 20, 30, 45, 60 and 90
// degrees each side and the zero index the bank pointer meets.
void paintGaAttitudeBezel(cairo_t* cr) {
    const double cx = 81, cy = 82;
    cairo_pattern_t* ring = cairo_pattern_create_linear(0, cy + 75, 0, cy - 75);
    cairo_pattern_add_color_stop_rgb(ring, 0, 0.30, 0.31, 0.34);
    cairo_pattern_add_color_stop_rgb(ring, 1, 0.09, 0.09, 0.10);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 75, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, 62, 2 * std::numbers::pi, 0);
    cairo_set_source(cr, ring);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);
    strokeCircle(cr, cx, cy, 62.4, 1.0, hexColour(0x050505));
    strokeCircle(cr, cx, cy, 74.5, 1.0, hexColour(0x0a0a0b));

    fillDialTriangle(cr, cx, cy, 71, 62.5, 0, 4.2, palette::white);
    for (int side : {1, -1}) {
        for (int bank : {10, 20})
            strokeDialTick(cr, cx, cy, 62.5, 67.5, side * bank, 1.5, palette::white);
        for (int bank : {30, 60})
            strokeDialTick(cr, cx, cy, 62.5, 71.5, side * bank, 2.2, palette::white);
        fillDialTriangle(cr, cx, cy, 68.5, 62.5, side * 45, 2.4, palette::white);
        strokeDialTick(cr, cx, cy, 62.5, 70, side * 90, 2.2, palette::white);
    }
}

// Airspeed: graduated from the needle's own mapping, the 6 degree step at 120 kt included.
// Arcs: flap range 45 to 100 kt, normal 50 to 140, caution 140 to 180, never exceed 180.
void paintGaAirspeedFace(cairo_t* cr) {
    const double cx = 68, cy = 74;
    paintGaugeCase(cr, cx, cy, 66, 60);
    fillDialBand(cr, cx, cy, 50.5, 54.5, airspeedAngle(45), airspeedAngle(100), palette::arcWhite);
    fillDialBand(cr, cx, cy, 54.5, 59, airspeedAngle(50), airspeedAngle(140), palette::arcGreen);
    fillDialBand(cr, cx, cy, 54.5, 59, airspeedAngle(140), airspeedAngle(180), palette::arcYellow);
    for (int knots = 0; knots <= 205; knots += knots < 40 ? 10 : 5) {
        const bool major = knots % 10 == 0 && knots >= 40;
        strokeDialTick(cr, cx, cy, major ? 48.5 : 53, 59, airspeedAngle(knots), major ? 1.6 : 1.1,
                       palette::white);
    }
    strokeDialTick(cr, cx, cy, 47, 59.5, airspeedAngle(180), 2.4, palette::arcRed);
    for (int knots = 40; knots <= 200; knots += 20) {
        char label[4];
        std::snprintf(label, sizeof label, "%d", knots);
        const Point at = dialPoint(cx, cy, knots >= 100 ? 38 : 39.5, airspeedAngle(knots));
        drawText(cr, label, at.x, at.y, 10, true, palette::white);
    }
    drawPixelTextCentred(cr, digits3x5, "AIRSPEED", cx, cy - 17, palette::white);
    drawPixelTextCentred(cr, digits3x5, "KNOTS", cx, cy - 25, palette::white);
}

void paintGaAirspeedNeedle(cairo_t* cr) {
    paintPointer(cr, 5, 5, 62, 1.8, 0.8, 4.5);
    paintHub(cr, 5, 5, 4.4);
}

// Altimeter: 0 to 9 at 36 degrees, a mark every 20 ft for the long hand (every 200 ft for the
// short hand, every 2000 ft for the ten-thousands pointer), the barometer window where the panel
// writes the setting (four 7-unit cells from local 57, 47) and the low-altitude flag's window.
void paintGaAltimeterFace(cairo_t* cr) {
    const double cx = 71, cy = 75;
    paintGaugeCase(cr, cx, cy, 66, 60);
    for (int mark = 0; mark < 50; ++mark) {
        const bool major = mark % 5 == 0;
        strokeDialTick(cr, cx, cy, major ? 45 : 49, 56, mark * 7.2, major ? 2.0 : 1.0,
                       palette::white);
    }
    for (int digit = 0; digit <= 9; ++digit) {
        const Point at = dialPoint(cx, cy, 37, digit * 36.0);
        drawText(cr, std::string(1, char('0' + digit)), at.x, at.y, 11, true, palette::white);
    }
    fillRect(cr, 54, 44, 34, 13, hexColour(0x6b6e73));
    fillRect(cr, 55, 45, 32, 11, palette::black);
    // the low-altitude flag's window, left of the centre between the 7 and the 8 (panel 362 to
    // 376 across, 221 to 229 up): dark, striped while the flag shows
    fillRect(cr, 41, 70, 16, 10, hexColour(0x6b6e73));
    fillRect(cr, 42, 71, 14, 8, palette::black);
    drawPixelTextCentred(cr, digits3x5, "ALT", cx, cy + 13, palette::white);
}

void paintGaAltimeterShortHand(cairo_t* cr) {
    outlinePolygon(cr,
                   {{3.4, 9},
                    {6.6, 9},
                    {6.6, 16},
                    {7.9, 22},
                    {7.9, 44},
                    {5, 54.5},
                    {2.1, 44},
                    {2.1, 22},
                    {3.4, 16}},
                   0.5, palette::white, palette::outline);
    paintHub(cr, 5, 16, 3.8);
}

void paintGaAltimeterLongHand(cairo_t* cr) {
    outlinePolygon(cr,
                   {{2.6, 10}, {5.4, 10}, {5.3, 24}, {4.8, 61}, {4, 66.2}, {3.2, 61}, {2.7, 24}},
                   0.5, palette::white, palette::outline);
    paintHub(cr, 4, 20, 3.2);
}

// A thin stem from the pivot (local 5, 4) and a small triangle on the graduations, its point 58.5
// out: beyond both hands' tips (the long hand's ends 46 out), so it shows wherever they stand.
// Drawn over them, with a cap on the shared pivot.
void paintGaAltimeterTenThousandsPointer(cairo_t* cr) {
    const double x = 5, pivotY = 4;
    outlinePolygon(cr, {{x - 0.6, pivotY}, {x + 0.6, pivotY}, {x + 0.6, 54}, {x - 0.6, 54}}, 0.4,
                   palette::white, palette::outline);
    outlinePolygon(cr, {{x - 3, 53}, {x + 3, 53}, {x, pivotY + 58.5}}, 0.4, palette::white,
                   palette::outline);
    paintHub(cr, x, pivotY, 2.4);
}

// Black and white stripes slanting up to the right, two units wide.
void paintGaAltimeterLowAltitudeFlag(cairo_t* cr) {
    fillRect(cr, 0, 0, 14, 8, palette::black);
    for (double x = -8; x < 14; x += 4)
        fillPolygon(cr, {{x, 0}, {x + 2, 0}, {x + 10, 8}, {x + 8, 8}}, palette::white);
}

// Turn coordinator: wings-level marks and standard-rate marks 20 degrees below them, where the
// symbol's wing tips (38 units out) point.
void paintGaTurnCoordinatorFace(cairo_t* cr) {
    const double cx = 67, cy = 73;
    paintGaugeCase(cr, cx, cy, 66, 60);
    for (double mark : {90.0, 270.0, 110.0, 250.0})
        strokeDialTick(cr, cx, cy, 41, 54, mark, 2.6, palette::white);
    const Point left = dialPoint(cx, cy, 49, 236);
    const Point right = dialPoint(cx, cy, 49, 124);
    drawText(cr, "L", left.x, left.y, 10, true, palette::white);
    drawText(cr, "R", right.x, right.y, 10, true, palette::white);
    drawPixelTextCentred(cr, digits3x5, "2 MIN", cx, cy - 41, palette::white);
    drawPixelTextCentred(cr, digits3x5, "TURN COORDINATOR", cx, cy + 21, palette::white);
    drawPixelTextCentred(cr, digits3x5, "NO PITCH", cx, cy - 50, hexColour(0xb9bcc2));
}

// The aircraft seen from behind, symmetric about its pivot column x 39 with the wings on the
// pivot row.
void paintGaTurnSymbol(cairo_t* cr) {
    const double cx = 39, cy = 4;
    outlinePolygon(cr, {{1, cy - 1.3}, {1, cy + 1.1}, {cx - 5, cy + 2.2}, {cx - 5, cy - 2.0}}, 0.5,
                   palette::white, palette::outline);
    outlinePolygon(cr, {{77, cy - 1.3}, {77, cy + 1.1}, {cx + 5, cy + 2.2}, {cx + 5, cy - 2.0}},
                   0.5, palette::white, palette::outline);
    outlinePolygon(cr, {{cx - 1.2, 8}, {cx + 1.2, 8}, {cx + 0.8, 15.5}, {cx - 0.8, 15.5}}, 0.5,
                   palette::white, palette::outline);
    outlinePolygon(cr, {{cx - 8, 9.5}, {cx + 8, 9.5}, {cx + 8, 11.3}, {cx - 8, 11.3}}, 0.5,
                   palette::white, palette::outline);
    fillCircle(cr, cx, cy, 5.6, palette::outline);
    fillCircle(cr, cx, cy, 5.0, palette::white);
    fillCircle(cr, cx, cy, 1.5, palette::dialBlack);
}

// A straight glass tube; the reference lines frame the ball at zero slip (local 29 to 42).
void paintGaSlipBallTube(cairo_t* cr) {
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, 0, 0, 17);
    cairo_pattern_add_color_stop_rgb(glass, 0, 0.62, 0.61, 0.55);
    cairo_pattern_add_color_stop_rgb(glass, 0.45, 0.93, 0.92, 0.86);
    cairo_pattern_add_color_stop_rgb(glass, 1, 0.70, 0.69, 0.63);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 8.5, 8.5, 8, std::numbers::pi / 2, 3 * std::numbers::pi / 2);
    cairo_arc(cr, 61.5, 8.5, 8, -std::numbers::pi / 2, std::numbers::pi / 2);
    cairo_close_path(cr);
    cairo_set_source(cr, glass);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glass);
    setColour(cr, hexColour(0x1a1a1a));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    fillRect(cr, 28, 1, 1, 15, hexColour(0x111111));
    fillRect(cr, 42, 1, 1, 15, hexColour(0x111111));
}

void paintGaHeadingFace(cairo_t* cr) {
    const double cx = 68, cy = 74;
    paintGaugeCase(cr, cx, cy, 66, 62);
    for (int mark = 0; mark < 360; mark += 45)
        fillDialTriangle(cr, cx, cy, 61.5, 57, mark, 2.6, palette::white);
}

// Cyan, so that set on the heading it stays apart from the orange lubber index over it.
void paintGaHeadingBug(cairo_t* cr) {
    outlinePolygon(
        cr, {{0.5, 0.5}, {9.5, 0.5}, {9.5, 6.5}, {6.6, 6.5}, {5, 3.6}, {3.4, 6.5}, {0.5, 6.5}}, 0.5,
        palette::cyan, palette::outline);
}

// Over the card: the lubber index at the top and the fixed aircraft in the middle.
void paintGaHeadingOverlay(cairo_t* cr) {
    const double cx = 57, cy = 59;
    fillDialTriangle(cr, cx, cy, 57, 47.5, 0, 4.0, palette::outline);
    fillDialTriangle(cr, cx, cy, 56.5, 48.5, 0, 3.2, palette::orange);
    const Rgba fill = palette::orange;
    outlinePolygon(cr,
                   {{cx - 1.6, cy - 13},
                    {cx - 1.6, cy + 12},
                    {cx, cy + 15},
                    {cx + 1.6, cy + 12},
                    {cx + 1.6, cy - 13}},
                   0.5, fill, palette::outline);
    outlinePolygon(cr,
                   {{cx - 1.5, cy + 7},
                    {cx - 15, cy + 1},
                    {cx - 15, cy - 1.5},
                    {cx - 1.5, cy + 2},
                    {cx + 1.5, cy + 2},
                    {cx + 15, cy - 1.5},
                    {cx + 15, cy + 1},
                    {cx + 1.5, cy + 7}},
                   0.5, fill, palette::outline);
    outlinePolygon(cr,
                   {{cx - 1.5, cy - 9},
                    {cx - 6.5, cy - 12},
                    {cx - 6.5, cy - 13.8},
                    {cx + 6.5, cy - 13.8},
                    {cx + 6.5, cy - 12},
                    {cx + 1.5, cy - 9}},
                   0.5, fill, palette::outline);
}

// Vertical speed: graduated from the needle's mapping; 0 points left, climbs clockwise,
// 2000 ft/min at 110 degrees, the last marks at 3500 either way, and the stop pin on the right
// at 3 o'clock, which holds a climb and a descent 4 degrees short of it on either side.
void paintGaVerticalSpeedFace(cairo_t* cr) {
    const double cx = 67, cy = 72;
    paintGaugeCase(cr, cx, cy, 66, 60);
    auto dial = [](double fpm) { return verticalSpeedAngle(fpm) - 90; };
    for (int side : {1, -1}) {
        for (int fpm = 0; fpm <= 3500; fpm += fpm < 2000 ? 100 : 500) {
            const bool major = fpm % 500 == 0 && fpm != 2500 && fpm != 3500;
            strokeDialTick(cr, cx, cy, major ? 47 : 52, 58, dial(side * fpm), major ? 1.8 : 1.0,
                           palette::white);
        }
        for (auto [fpm, label] : {std::pair{500, ".5"}, std::pair{1000, "1"}, std::pair{2000, "2"},
                                  std::pair{3000, "3"}}) {
            const Point at = dialPoint(cx, cy, 38, dial(side * fpm));
            drawText(cr, label, at.x, at.y, 11, true, palette::white);
        }
    }
    const Point pin = dialPoint(cx, cy, 51, 90);
    fillCircle(cr, pin.x, pin.y, 2.0, hexColour(0x0a0a0b));
    fillCircle(cr, pin.x, pin.y, 1.6, hexColour(0x7c7f85));
    fillCircle(cr, pin.x - 0.4, pin.y + 0.4, 0.6, hexColour(0xa8abb0));
    const Point zero = dialPoint(cx, cy, 38, dial(0));
    drawText(cr, "0", zero.x, zero.y, 11, true, palette::white);
    drawPixelTextCentred(cr, digits3x5, "UP", cx - 20, cy + 12, palette::white);
    drawPixelTextCentred(cr, digits3x5, "DN", cx - 20, cy - 17, palette::white);
    drawPixelTextCentred(cr, digits3x5, "VERT SPEED", cx + 14, cy + 6, palette::white);
    drawPixelTextCentred(cr, digits3x5, "1000 FPM", cx + 14, cy - 11, palette::white);
}

// Its pivot is one unit left of the picture's centre line: x 4.
void paintGaVerticalSpeedNeedle(cairo_t* cr) {
    paintPointer(cr, 4, 5, 57.5, 1.7, 0.7, 4.5);
    paintHub(cr, 4, 5, 4.0);
}

// The stall lamp base is drawn 35 units wide from its 31: the lens sits where the lit lamp
// lands (panel 335 to 361 of 330 to 365).
void paintGaStallLampBase(cairo_t* cr) {
    paintHousing(cr, 31, 22);
    const double x0 = 5 * 31.0 / 35, x1 = 31 * 31.0 / 35;
    paintDarkLens(cr, x0, 5, x1 - x0, 13, palette::lampRedDark);
    drawPixelText(cr, digits3x5, "STALL", std::round(x0) + 2, 9, hexColour(0x7a2e26));
}

void paintGaParkingBrakeLampBase(cairo_t* cr) {
    paintHousing(cr, 45, 14);
    paintDarkLens(cr, 3, 2, 41, 10, palette::lampRedDark);
    drawPixelText(cr, digits3x5, "PARK BRAKE", 4, 5, hexColour(0x7a2e26));
}

void paintGaMarkerLampBase(cairo_t* cr) {
    paintHousing(cr, 60, 21);
    const struct {
        double x;
        Rgba lens;
        const char* letter;
    } lamps[] = {{13, hexColour(0x14224a), "O"},
                 {24, hexColour(0x4a3510), "M"},
                 {35, hexColour(0x3a3b3d), "I"}};
    for (const auto& lamp : lamps) {
        paintDarkLens(cr, lamp.x, 7, 11, 9, lamp.lens);
        drawPixelText(cr, digits5x7, lamp.letter, lamp.x + 3, 8, hexColour(0xffffff, 0.18));
    }
    drawPixelText(cr, digits3x5, "MKR", 48, 9, hexColour(0xb9bcc2));
}
