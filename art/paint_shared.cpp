// Pictures both panels draw: the splash, the compass card, the slip ball, the lamps, the digit
// fonts and the counters' digit strip.
#include "art/canvas.h"
#include "art/painters.h"
#include "art/palette.h"

#include <cstdio>
#include <numbers>
#include <string>

#ifndef LUMORA_VERSION_TEXT
// Used only when the build has not defined it already; a build that does must supply a quoted
// string, since paintSplash hands it to drawText as text.
#define LUMORA_VERSION_TEXT "1.1"
#endif

namespace {

// In radians, as cairo_arc takes its angles; four of these make the full circles below.
constexpr double quarterTurn = std::numbers::pi / 2;

// Traces a closed path and leaves filling or stroking to the caller. Only the four corner arcs are
// given, because cairo_arc joins the current point to each arc's start with a straight line, which
// makes the sides. The new sub-path stops such a line running in from an earlier point. Keep r to
// at most half the shorter side, or the corners overlap.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -quarterTurn, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, quarterTurn);
    cairo_arc(cr, x + r, y + h - r, r, quarterTurn, 2 * quarterTurn);
    cairo_arc(cr, x + r, y + r, r, 2 * quarterTurn, 3 * quarterTurn);
    cairo_close_path(cr);
}

// A lit lens filling its whole region, brightest in the middle; its legend stays readable.
void paintLens(cairo_t* cr, double w, double h, Rgba colour, double corner) {
    // The glow's radius follows the width alone. For a 22 by 13 lens it is 13.75, while a square
    // corner would lie about 12.8 from the middle, so the edge stops just short of the darkest
    // shade.
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 1.6);
    cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, 1.0);
    cairo_pattern_add_color_stop_rgba(glow, 1, colour.r * 0.85, colour.g * 0.85, colour.b * 0.85,
                                      1.0);
    roundedRect(cr, 0, 0, w, h, corner);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    // The context holds its own reference to a source pattern, so this gives up just the one taken
    // at creation.
    cairo_pattern_destroy(glow);
}

// The size matches the unlit marker places in paintGlassFace. A 5 by 7 letter at (3, 1) leaves
// three columns each side and one row above and below.
void paintMarker(cairo_t* cr, Rgba colour, const char* letter) {
    paintLens(cr, 11, 9, colour, 1.5);
    drawPixelText(cr, digits5x7, letter, 3, 1, hexColour(0x303030));
}

void paintGearLamp(cairo_t* cr, Rgba colour) {
    // The backing disc has the radius of the face's unlit gear lamps; the 2.9 lens over it leaves
    // a dark rim half a unit wide.
    fillCircle(cr, 3.5, 3.5, 3.4, hexColour(0x101010));
    // The inner circle is off the lens centre, which puts the white highlight to one side; full
    // colour is reached at 0.35 of the way out.
    cairo_pattern_t* glow = cairo_pattern_create_radial(3.0, 4.0, 0, 3.5, 3.5, 3.2);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.35, colour.r, colour.g, colour.b, 1);
    cairo_pattern_add_color_stop_rgba(glow, 1, colour.r * 0.8, colour.g * 0.8, colour.b * 0.8, 1);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 3.5, 3.5, 2.9, 0, 4 * quarterTurn);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

} // namespace

void paintSplash(cairo_t* cr) {
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, 75);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.05, 0.07, 0.10);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.13, 0.18, 0.25);
    // The half-unit inset lets the 1-unit border, which straddles the path, cover whole units: 0
    // to 1 on the left and 199 to 200 on the right.
    roundedRect(cr, 0.5, 0.5, 199, 74, 9);
    cairo_set_source(cr, shade);
    // Preserving the path lets the border stroke reuse it; a plain fill would clear it and the
    // stroke would draw nothing.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    setColour(cr, hexColour(0x7d97b5));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);

    // a small dial: the emblem
    const double cx = 36, cy = 37.5;
    fillCircle(cr, cx, cy, 26, palette::bezelLight);
    fillCircle(cr, cx, cy, 23.5, palette::dialBlack);
    fillDialBand(cr, cx, cy, 19, 22, -120, 40, palette::arcGreen);
    fillDialBand(cr, cx, cy, 19, 22, 40, 80, palette::arcYellow);
    // Nine ticks 25 degrees apart, the last at -120 + 200 = 80, where the yellow band ends.
    for (int k = 0; k <= 8; ++k)
        strokeDialTick(cr, cx, cy, 15, 22, -120 + 25 * k, 1.4, palette::white);
    outlinePolygon(cr, {{cx - 1.8, cy}, {cx + 11.5, cy + 12.5}, {cx + 1.8, cy - 0.6}}, 0.5,
                   palette::orange, palette::outline);
    // Drawn after the pointer to hide its base, whose two corners lie within 2 units of the
    // centre.
    fillCircle(cr, cx, cy, 3, palette::bezelLight);

    drawText(cr, "Lumora", 131, 44, 27, true, palette::white);
    drawText(cr, LUMORA_VERSION_TEXT, 131, 17, 14, false, hexColour(0xb4c8e0));
}

void paintCompassCard(cairo_t* cr) {
    const double c = 56;
    fillCircle(cr, c, c, 56, palette::dialBlack);
    strokeCircle(cr, c, c, 55.3, 1.0, hexColour(0x8a8d92));
    for (int deg = 0; deg < 360; deg += 5) {
        // Tens get the longer, thicker tick; the fives between them start further out, at 51.
        const bool ten = deg % 10 == 0;
        strokeDialTick(cr, c, c, ten ? 47.5 : 51, 55, deg, ten ? 1.3 : 1.0, palette::white);
    }
    for (int deg = 0; deg < 360; deg += 30) {
        const char* cardinal = nullptr;
        switch (deg) {
        case 0:
            cardinal = "N";
            break;
        case 90:
            cardinal = "E";
            break;
        case 180:
            cardinal = "S";
            break;
        case 270:
            cardinal = "W";
            break;
        default:
            break;
        }
        // Both label radii keep the text's anchor inside 47.5, where the long ticks begin.
        const Point at = dialPoint(c, c, cardinal ? 39 : 40, deg);
        if (cardinal) {
            drawText(cr, cardinal, at.x, at.y, 14, true,
                     deg == 0 ? palette::orange : palette::white, deg);
        } else {
            char number[4];
            // Tens of degrees, so 30 gives "3" and 330 gives "33"; two digits and the terminator
            // fit the buffer.
            std::snprintf(number, sizeof number, "%d", deg / 10);
            drawText(cr, number, at.x, at.y, 11, true, palette::white, deg);
        }
    }
}

void paintSlipBall(cairo_t* cr) {
    // The bright spot is off centre to make the ball look round. The gradient ends at 6.2, just
    // past the ball's edge at 6.0.
    cairo_pattern_t* shade = cairo_pattern_create_radial(5.0, 8.5, 0.5, 6.5, 6.5, 6.2);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.55, 0.55, 0.58);
    cairo_pattern_add_color_stop_rgb(shade, 0.45, 0.12, 0.12, 0.13);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.03, 0.03, 0.03);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 6.5, 6.5, 6.0, 0, 4 * quarterTurn);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    strokeCircle(cr, 6.5, 6.5, 6.0, 0.9, hexColour(0xb8b8b8));
}

void paintStallLampLit(cairo_t* cr) {
    paintLens(cr, 22, 13, palette::lampRedLit, 2);
    drawPixelText(cr, digits3x5, "STALL", 2, 4, hexColour(0xfff4e8));
}

void paintParkingBrakeLampLit(cairo_t* cr) {
    paintLens(cr, 41, 10, palette::lampRedLit, 2);
    // Row 3 is where paintUnlitLens rounds a 5-high legend in a 10-high lens (2.5 up to 3), so the
    // lit and unlit words can coincide.
    drawPixelText(cr, digits3x5, "PARK BRAKE", 1, 3, hexColour(0xfff4e8));
}

void paintOuterMarkerLamp(cairo_t* cr) {
    paintMarker(cr, palette::markerBlue, "O");
}

void paintMiddleMarkerLamp(cairo_t* cr) {
    paintMarker(cr, palette::markerAmber, "M");
}

void paintInnerMarkerLamp(cairo_t* cr) {
    paintMarker(cr, palette::markerWhite, "I");
}

void paintGearLampDown(cairo_t* cr) {
    paintGearLamp(cr, palette::lampGreenLit);
}

void paintGearLampTransit(cairo_t* cr) {
    paintGearLamp(cr, palette::lampRedLit);
}

// The fonts: glyph k of each lies k cells along the strip, white on transparent.
void paintBaroFont(cairo_t* cr) {
    // This strip runs along x, 6 units a digit, unlike the two below, which run along y.
    for (int k = 0; k < 10; ++k)
        drawPixelText(cr, digits5x7, std::string(1, char('0' + k)), 6 * k, 0, palette::white);
}

void paintSmallFont(cairo_t* cr) {
    for (int k = 0; k < 10; ++k)
        drawPixelText(cr, digits3x5, std::string(1, char('0' + k)), 0, 6 * k, palette::white);
}

void paintMediumFont(cairo_t* cr) {
    // Cells are 9 high for 8-high glyphs; the + 1 puts the blank row at the low-y side of each, so
    // digit 9 starts at 82.
    for (int k = 0; k < 10; ++k)
        drawPixelText(cr, digits5x8, std::string(1, char('0' + k)), 0, 9 * k + 1, palette::white);
}

// The counters' strip: digits 0 to 9 and a second 0, one per 12-unit cell with a blank row
// above and below, each with a "0" beside it for the altitude drum's tens of feet. The cells
// beyond each end continue the drum's sequence (9 below the first 0, 1 above the second) for
// the 5 units a drum shows.
void paintAltitudeDrum(cairo_t* cr) {
    for (int cell = -1; cell <= 11; ++cell) {
        // Adding 10 keeps the remainder from going negative: cell -1 gives 9, where -1 % 10 would
        // be -1 and yield a character that is no digit. Cell 10 gives the second 0 and cell 11
        // gives 1.
        const char digit = char('0' + (cell + 10) % 10);
        // Cell -1 starts at -11 and cell 11 at 133, so both end cells lie outside the 0 to 132
        // span of the eleven main ones.
        const double y = 12 * cell + 1;
        drawPixelText(cr, digits6x10, std::string(1, digit), 0, y, palette::white);
        drawPixelText(cr, digits6x10, "0", 7, y, palette::white);
    }
}
