// The Glass panel's pictures: the pitch ladder, the attitude symbols, the vertical-speed scale
// and needle, the panel face and the HSI's parts.
#include "art/canvas.h"
#include "art/painters.h"
#include "art/palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Needle angle of the vertical-speed needle for m thousand ft/min.
double needleAngle(double m) {
    if (m <= 1)
        return 40 * m;
    if (m < 2)
        return 40 + 17 * (m - 1);
    if (m < 4)
        return 57 + 4 * (m - 2);
    return 65 + 2 * (m - 4);
}

void paintReadoutBox(cairo_t* cr, double w, double h) {
    fillRect(cr, 0, 0, w, h, palette::white);
    fillRect(cr, 1, 1, w - 2, h - 2, palette::black);
}

// The attitude window of the face, in face units: the circle the turning ladder always covers
// (64 units about the attitude centre), cut to x 186 to 292. The ladder's scissor box spans 183
// to 295 in principle, but its window-pixel edges are truncated: at some scales and places its
// right edge falls almost two pixels short of 295, and the face must cover that strip.
constexpr double attitudeX = 239, attitudeY = 96, attitudeRadius = 64;
constexpr double attitudeLeft = 186, attitudeRight = 292;

void traceAttitudeWindow(cairo_t* cr, double grow) {
    cairo_rectangle(cr, attitudeLeft - grow, 32 - grow, attitudeRight - attitudeLeft + 2 * grow,
                    130 + 2 * grow);
    cairo_clip(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, attitudeX, attitudeY, attitudeRadius + grow, 0, 2 * std::numbers::pi);
}

void paintUnlitLens(cairo_t* cr, double x, double y, double w, double h, Rgba lens,
                    const char* text, const PixelFont& font) {
    fillRect(cr, x, y, w, h, lens);
    const int width = measurePixelText(font, text);
    drawPixelText(cr, font, text, std::round(x + (w - width) / 2),
                  std::round(y + (h - font.height) / 2), hexColour(0xffffff, 0.16));
}

} // namespace

// The ladder at zero pitch: horizon on local row 66 (the pivot row), x 64 on the pivot; 1.6
// units per degree, sky above.
void paintGlassPitchLadder(cairo_t* cr) {
    const double cx = 64, horizon = 66, perDegree = 1.6;
    fillRect(cr, 0, horizon, 128, 130, palette::sky);
    fillRect(cr, 0, -64, 128, horizon + 64, palette::ground);
    fillRect(cr, 0, horizon - 1, 128, 2, palette::white);
    for (int step = 1; step <= 32; ++step) {
        const double pitch = 2.5 * step;
        for (int side : {1, -1}) {
            const double y = horizon + side * pitch * perDegree;
            if (step % 4 == 0) {
                fillRect(cr, cx - 16, y - 1, 32, 2, palette::white);
                char label[4];
                std::snprintf(label, sizeof label, "%d", int(pitch));
                drawPixelText(cr, digits5x7, label, cx - 29, y - 3, palette::white);
                drawPixelText(cr, digits5x7, label, cx + 18, y - 3, palette::white);
            } else if (step % 2 == 0) {
                fillRect(cr, cx - 8, y - 1, 16, 2, palette::white);
            } else if (pitch < 20) {
                fillRect(cr, cx - 4, y - 1, 8, 2, palette::white);
            }
        }
    }
}

// Rides 58 units above the attitude centre, pointing at the face's bank scale.
void paintGlassRollPointer(cairo_t* cr) {
    outlinePolygon(cr, {{0.5, 0.5}, {7.5, 0.5}, {4, 5.5}}, 0.4, palette::white, palette::outline);
}

// The command bars: a magenta chevron the aircraft symbol nests under at zero command.
void paintGlassFlightDirectorBar(cairo_t* cr) {
    outlinePolygon(cr, {{0.8, 0.8}, {32, 7.2}, {63.2, 0.8}, {63.2, 3.6}, {32, 9.3}, {0.8, 3.6}},
                   0.5, palette::magenta, palette::outline);
}

void paintGlassSymbolWithDirector(cairo_t* cr) {
    outlinePolygon(cr, {{0.8, 0.8}, {21.5, 8.8}, {42.2, 0.8}, {21.5, 3.8}}, 0.5, palette::yellow,
                   palette::outline);
}

// The wings and the centre square span local rows 8 to 10 (panel 95 to 97), their middle on
// the attitude centre (panel y 96), where the ladder's horizon is centred; centred on x 37.
void paintGlassSymbolWide(cairo_t* cr) {
    const double top = 9.6, bottom = 8.4;
    outlinePolygon(cr,
                   {{0.9, bottom}, {23.5, bottom}, {23.5, 1}, {26.5, 1}, {26.5, top}, {0.9, top}},
                   0.4, palette::yellow, palette::outline);
    outlinePolygon(cr,
                   {{73.1, bottom}, {50.5, bottom}, {50.5, 1}, {47.5, 1}, {47.5, top}, {73.1, top}},
                   0.4, palette::yellow, palette::outline);
    outlinePolygon(cr, {{35.9, bottom}, {38.1, bottom}, {38.1, top}, {35.9, top}}, 0.4,
                   palette::yellow, palette::outline);
}

namespace {

// The printed marks lie on the drawn needle's own path. The needle turns about panel (375, 93),
// its picture's bottom-right corner; its centre line runs 1.5 above that pivot and its tip lies
// 38.7 out. Each mark is a short stretch of that centre line as it stands at the mark's rate,
// centred where it crosses x 364, near the window's right edge (at 6000 ft/min, 69 degrees, the
// tip has passed x 362, so the needle still reaches it there): at its rate the needle covers its
// mark wherever along it one looks, and a steep needle is read as truly as a level one. The
// labels stand in the face beside the window, where the needle, drawn before the face, never
// covers them.
constexpr double needlePivotX = 375, needlePivotY = 93, needleCentreLine = 1.5;
constexpr double verticalSpeedReadX = 364;
constexpr double scaleLeft = 351, scaleBottom = 46;

struct VerticalSpeedMark {
    double thousands;
    const char* label;
    bool major;
};
constexpr VerticalSpeedMark verticalSpeedMarks[] = {
    {0.5, nullptr, false}, {1, "1", true}, {2, "2", true}, {4, nullptr, true}, {6, "6", true},
};

// The needle's centre line for a signed rate (thousands of ft/min): the panel point `along`
// units out from the pivot.
Point needleCentrePoint(double thousands, double along) {
    const double a = needleAngle(std::abs(thousands));
    const double theta = (thousands > 0 ? -a : a) * std::numbers::pi / 180;
    // unturned, the centre line runs left from (pivot x, pivot y + 1.5)
    return {needlePivotX - along * std::cos(theta) - needleCentreLine * std::sin(theta),
            needlePivotY - along * std::sin(theta) + needleCentreLine * std::cos(theta)};
}

// How far out along the centre line it crosses the reading column.
double alongAtReadColumn(double thousands) {
    const double a = needleAngle(std::abs(thousands));
    const double theta = (thousands > 0 ? -a : a) * std::numbers::pi / 180;
    return (needlePivotX - verticalSpeedReadX - needleCentreLine * std::sin(theta)) /
           std::cos(theta);
}

// The panel height at which the needle for a signed rate crosses the reading column.
double verticalSpeedMarkY(double thousands) {
    return needleCentrePoint(thousands, alongAtReadColumn(thousands)).y;
}

// A mark: the stretch of the centre line `length` long about the reading column, in the scale's
// own units.
void strokeMark(cairo_t* cr, double thousands, double length) {
    const double middle = alongAtReadColumn(thousands);
    const Point a = needleCentrePoint(thousands, middle - length / 2);
    const Point b = needleCentrePoint(thousands, middle + length / 2);
    strokeLine(cr, {a.x - scaleLeft, a.y - scaleBottom}, {b.x - scaleLeft, b.y - scaleBottom}, 1.3,
               palette::white);
}

} // namespace

// The window's marks: the zero mark across, majors at 1, 2, 4 and 6 thousand ft/min and a minor
// at 0.5, each way, every one on the needle's path at its rate. Short, and no mark at 1.5: below
// zero, where the centre line's offset crowds them, neighbouring marks would touch.
void paintGlassVerticalSpeedScale(cairo_t* cr) {
    fillRect(cr, 0, 0, 16, 97, hexColour(0x25282d));
    fillRect(cr, verticalSpeedReadX - 6 - scaleLeft,
             std::floor(verticalSpeedMarkY(0) - scaleBottom),
             16 - (verticalSpeedReadX - 6 - scaleLeft), 1, palette::white);
    for (const VerticalSpeedMark& mark : verticalSpeedMarks)
        for (int side : {1, -1})
            strokeMark(cr, side * mark.thousands, mark.major ? 3.2 : 2.2);
}

// Points left from its right end, where it turns; full width to within 3 of its tip, so that
// it is still whole where a steep climb reads it.
void paintGlassVerticalSpeedNeedle(cairo_t* cr) {
    fillPolygon(cr, {{0.3, 1.5}, {3, 0.3}, {39, 0.3}, {39, 2.7}, {3, 2.7}}, palette::white);
}

// The frame drawn over the attitude picture, the vertical-speed scale and its needle: open over
// them, and carrying the tape backgrounds, the bank scale, the glideslope scale, the HSI rose
// and the unlit lamp places.
void paintGlassFace(cairo_t* cr) {
    fillRect(cr, 0, 0, 378, 182, palette::glassFrame);
    fillRect(cr, 0, 181, 378, 1, hexColour(0x4a4d52));
    fillRect(cr, 0, 0, 378, 1, hexColour(0x08090a));

    // tapes
    fillRect(cr, 145, 32, 30, 125, palette::tapeGrey);
    fillRect(cr, 175, 32, 4, 125, hexColour(0x0d0e10));
    fillRect(cr, 302, 32, 34, 125, palette::tapeGrey);
    drawPixelTextCentred(cr, digits3x5, "KT", 160, 25, palette::white);
    drawPixelTextCentred(cr, digits3x5, "FT", 319, 25, palette::white);

    // attitude window and bank scale
    cairo_save(cr);
    traceAttitudeWindow(cr, 1);
    setColour(cr, hexColour(0x6a6e75));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    traceAttitudeWindow(cr, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
    fillDialTriangle(cr, attitudeX, attitudeY, 71.5, 64.5, 0, 3.6, palette::white);
    for (int side : {1, -1}) {
        for (int bank : {10, 20})
            strokeDialTick(cr, attitudeX, attitudeY, 64.5, 68.5, side * bank, 1.4, palette::white);
        strokeDialTick(cr, attitudeX, attitudeY, 64.5, 71.5, side * 30, 1.8, palette::white);
        fillDialTriangle(cr, attitudeX, attitudeY, 69.5, 64.5, side * 45, 2.2, palette::white);
        // short, so that it stays clear of the speed bands and the glideslope scale
        strokeDialTick(cr, attitudeX, attitudeY, 64.5, 68.5, side * 60, 1.8, palette::white);
    }

    // slip reference marks either side of the centred ball
    fillRect(cr, 231, 12, 1, 14, palette::white);
    fillRect(cr, 246, 12, 1, 14, palette::white);

    // glideslope scale: two dots each side of the centre, 20 units per dot
    fillRect(cr, 295, 93.5, 7, 1, palette::white);
    for (double dot : {-40.0, -20.0, 20.0, 40.0})
        strokeCircle(cr, 298.5, 94 + dot, 1.7, 0.9, palette::white);

    // vertical-speed window and the hub its needle turns on
    fillRect(cr, 350, 45, 18, 99, hexColour(0x6a6e75));
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 351, 46, 16, 97);
    cairo_fill(cr);
    cairo_restore(cr);
    fillCircle(cr, 375, 93, 3.2, hexColour(0x6a6e75));
    fillCircle(cr, 375, 93, 1.6, hexColour(0x2a2c30));
    // each label beside its mark, pushed away from zero where it would come within two rows of
    // the label before it
    for (int side : {1, -1}) {
        double previousEdge = verticalSpeedMarkY(0);
        for (const VerticalSpeedMark& mark : verticalSpeedMarks) {
            if (!mark.label)
                continue;
            double bottom = std::floor(verticalSpeedMarkY(side * mark.thousands)) - 3;
            if (side > 0) {
                bottom = std::max(bottom, previousEdge + 2);
                previousEdge = bottom + digits5x7.height;
            } else {
                bottom = std::min(bottom, previousEdge - 2 - digits5x7.height);
                previousEdge = bottom;
            }
            drawPixelText(cr, digits5x7, mark.label, 369, bottom, palette::white);
        }
    }

    // HSI rose around the card
    strokeCircle(cr, 74, 93, 56.6, 1.0, hexColour(0x6a6e75));
    for (int mark = 45; mark < 360; mark += 45)
        fillDialTriangle(cr, 74, 93, 62, 57.5, mark, 2.4, palette::white);
    drawPixelText(cr, digits3x5, "DME", 31, 17, hexColour(0xb9bcc2));

    // unlit lamps
    paintUnlitLens(cr, 144, 161, 11, 9, hexColour(0x14224a), "O", digits5x7);
    paintUnlitLens(cr, 155, 161, 11, 9, hexColour(0x4a3510), "M", digits5x7);
    paintUnlitLens(cr, 166, 161, 11, 9, hexColour(0x3a3b3d), "I", digits5x7);
    paintUnlitLens(cr, 297, 161, 41, 10, palette::lampRedDark, "PARK BRAKE", digits3x5);
    paintUnlitLens(cr, 340, 158, 26, 13, palette::lampRedDark, "STALL", digits3x5);
    for (Point p : {Point{352.5, 28.5}, Point{345.5, 18.5}, Point{360.5, 18.5}})
        fillCircle(cr, p.x, p.y, 3.4, palette::lampDark);
    drawPixelTextCentred(cr, digits3x5, "GEAR", 353, 8, hexColour(0xb9bcc2));
}

void paintGlassAirspeedBox(cairo_t* cr) {
    paintReadoutBox(cr, 27, 27);
}

void paintGlassAltitudeBox(cairo_t* cr) {
    paintReadoutBox(cr, 41, 31);
}

// Arrow head above the centre, tail below, open between for the deviation bar.
void paintGlassCourseNeedle(cairo_t* cr) {
    outlinePolygon(cr,
                   {{5, 104.5}, {9.3, 93}, {6.6, 93}, {6.6, 79}, {3.4, 79}, {3.4, 93}, {0.7, 93}},
                   0.5, palette::navGreen, palette::outline);
    outlinePolygon(cr, {{3.4, 0.7}, {6.6, 0.7}, {6.6, 26}, {3.4, 26}}, 0.5, palette::navGreen,
                   palette::outline);
}

// Dots at one and two dots either side, 10 units per dot.
void paintGlassDeviationScale(cairo_t* cr) {
    for (double x : {9.0, 19.0, 39.0, 49.0})
        strokeCircle(cr, x, 3, 2.0, 1.0, palette::white);
}

void paintGlassDeviationBar(cairo_t* cr) {
    fillRect(cr, 0, 0, 2, 50, palette::navGreen);
}

void paintGlassCourseMarker(cairo_t* cr) {
    outlinePolygon(cr, {{0.8, 6.4}, {11.2, 6.4}, {6, 0.8}}, 0.5, palette::cyan, palette::outline);
}

void paintGlassHsiSymbol(cairo_t* cr) {
    const Rgba fill = palette::white;
    outlinePolygon(cr, {{8, 1.5}, {8, 16}, {9, 18.3}, {10, 16}, {10, 1.5}}, 0.5, fill,
                   palette::outline);
    outlinePolygon(cr, {{1, 8.5}, {17, 8.5}, {17, 11}, {1, 11}}, 0.5, fill, palette::outline);
    outlinePolygon(cr, {{5, 1}, {13, 1}, {13, 2.8}, {5, 2.8}}, 0.5, fill, palette::outline);
}

// The readout's digits sit from local (15, 6); the mark below them points at the card.
void paintGlassHeadingBox(cairo_t* cr) {
    paintReadoutBox(cr, 47, 14);
    fillPolygon(cr, {{20.5, 4}, {26.5, 4}, {23.5, 1}}, palette::white);
}

void paintGlassGlideslopePointer(cairo_t* cr) {
    outlinePolygon(cr, {{0.6, 2.5}, {3, 4.6}, {5.4, 2.5}, {3, 0.4}}, 0.3, palette::magenta,
                   palette::outline);
}
