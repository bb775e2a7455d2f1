/*
 * Draws filled and stroked shapes, dial parts and text on a cairo context in units where y grows
 * upward. A painter's calls belong between beginRegion, which sets up the clip and the flipped
 * axes, and endRegion, which undoes them. The dial helpers turn angles into points and pass them
 * to the line and polygon helpers. Vector text needs loadFonts to have succeeded first, as it uses
 * the two faces kept here; pixel text does not.
 */
#include "art/canvas.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <numbers>

namespace {

cairo_font_face_t* regularFace = nullptr;
cairo_font_face_t* boldFace = nullptr;

constexpr const char* fontFamily = "DejaVu Sans";

// Returns a new face for the caller to hold, or null with the error set.
cairo_font_face_t* findFace(const char* style, std::string& error) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fontFamily));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    // fontconfig falls back to any font it has; only the named family will do.
    FcChar8* family = nullptr;
    // The family string belongs to the match, so it is compared before the match is destroyed.
    if (!match || FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch ||
        std::string_view(reinterpret_cast<const char*>(family)) != fontFamily) {
        if (match)
            FcPatternDestroy(match);
        error = std::string("the font \"") + fontFamily + " " + style +
                "\" was not found; install Debian's fonts-dejavu-core";
        return nullptr;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    return face;
}

// Changes the font state of the context and leaves it changed, so drawText calls it between save
// and restore.
void selectFont(cairo_t* cr, double size, bool bold) {
    cairo_set_font_face(cr, bold ? boldFace : regularFace);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

bool loadFonts(std::string& error) {
    if (!FcInit()) {
        error = "fontconfig could not be initialised";
        return false;
    }
    regularFace = findFace("Book", error);
    // Bold is looked up only after the regular face is found, so the error names the first one
    // missing.
    if (regularFace)
        boldFace = findFace("Bold", error);
    return regularFace && boldFace;
}

// Cairo's y runs down, so the extent's top edge lies at atlasSize - t1. With t0 = 100, t1 = 150
// and no extra rows, the clip starts at y 874 and local y 0 sits at 924. The origin follows the
// rest region, not the extent, so rows painted below it have negative y.
void beginRegion(cairo_t* cr, const AtlasRegion& region) {
    const Extent e = paintedExtent(region);
    cairo_save(cr);
    // The clip is given in atlas pixels, so a transform left on the context must not shift it.
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, e.s0, atlasSize - e.t1, e.s1 - e.s0, e.t1 - e.t0);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_translate(cr, region.s0, atlasSize - region.t0);
    cairo_scale(cr, 1.0, -1.0);
}

void endRegion(cairo_t* cr) {
    cairo_restore(cr);
}

void setColour(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void fillRect(cairo_t* cr, double x, double y, double w, double h, Rgba colour) {
    setColour(cr, colour);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void fillCircle(cairo_t* cr, double cx, double cy, double radius, Rgba colour) {
    setColour(cr, colour);
    // Without a new sub-path, the arc would be joined by a line to a current point left earlier.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

void fillRing(cairo_t* cr, double cx, double cy, double inner, double outer, Rgba colour) {
    setColour(cr, colour);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, outer, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, inner, 2 * std::numbers::pi, 0);
    // A point in the hole lies inside both circles, an even count, and stays unpainted. The rule
    // is set back afterwards because it would outlast this call.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void strokeCircle(cairo_t* cr, double cx, double cy, double radius, double width, Rgba colour) {
    setColour(cr, colour);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

namespace {
// Leaves the closed path on the context for the caller to fill or stroke. The first line_to acts
// as a move, since the new path has no current point.
void tracePolygon(cairo_t* cr, std::initializer_list<Point> points) {
    cairo_new_path(cr);
    for (const Point& p : points)
        cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}
} // namespace

void fillPolygon(cairo_t* cr, std::initializer_list<Point> points, Rgba colour) {
    tracePolygon(cr, points);
    setColour(cr, colour);
    cairo_fill(cr);
}

void outlinePolygon(cairo_t* cr, std::initializer_list<Point> points, double width, Rgba fill,
                    Rgba edge) {
    tracePolygon(cr, points);
    setColour(cr, edge);
    // The stroke straddles the edge and the fill then covers its inner half, so a width of 0.5
    // strokes 1.0 and leaves 0.5 outside the shape. A translucent fill would let the inner half
    // show.
    cairo_set_line_width(cr, width * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_fill(cr);
}

void strokeLine(cairo_t* cr, Point a, Point b, double width, Rgba colour) {
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
}

Point dialPoint(double cx, double cy, double radius, double degrees) {
    return {cx + radius * std::sin(radians(degrees)), cy + radius * std::cos(radians(degrees))};
}

void strokeDialTick(cairo_t* cr, double cx, double cy, double inner, double outer, double degrees,
                    double width, Rgba colour) {
    strokeLine(cr, dialPoint(cx, cy, inner, degrees), dialPoint(cx, cy, outer, degrees), width,
               colour);
}

void fillDialBand(cairo_t* cr, double cx, double cy, double inner, double outer, double from,
                  double to, Rgba colour) {
    // Dial angles run clockwise from 12 o'clock; in y-up units that is 90° - angle.
    const double a0 = radians(90.0 - from);
    const double a1 = radians(90.0 - to);
    setColour(cr, colour);
    cairo_new_path(cr);
    // From 0 to 90 the outer arc falls from 90° to 0° and the inner one climbs back. Keep `from`
    // below `to`: swapped, the band sweeps the other 270°.
    cairo_arc_negative(cr, cx, cy, outer, a0, a1);
    cairo_arc(cr, cx, cy, inner, a1, a0);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void fillDialTriangle(cairo_t* cr, double cx, double cy, double base, double tip, double degrees,
                      double halfWidth, Rgba colour) {
    const Point b = dialPoint(cx, cy, base, degrees);
    const Point t = dialPoint(cx, cy, tip, degrees);
    const double a = radians(degrees);
    // This offset is at right angles to the dial radius: purely sideways at 0 degrees, straight
    // down at 90. A tip smaller than the base makes the triangle point inward.
    const double px = std::cos(a) * halfWidth;
    const double py = -std::sin(a) * halfWidth;
    fillPolygon(cr, {{b.x + px, b.y + py}, t, {b.x - px, b.y - py}}, colour);
}

void drawText(cairo_t* cr, std::string_view text, double x, double y, double size, bool bold,
              Rgba colour, double degrees) {
    // Cairo needs a terminated string, which a view does not promise.
    const std::string s(text);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Flips y back so the glyphs stand upright and positive angles turn clockwise.
    cairo_scale(cr, 1.0, -1.0);
    cairo_rotate(cr, radians(degrees));
    selectFont(cr, size, bold);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    // Centres the ink, not the advance: a bearing of 1 and a width of 20 start the pen at -11, so
    // the ink spans -10 to 10.
    cairo_move_to(cr, -extents.x_bearing - extents.width / 2,
                  -extents.y_bearing - extents.height / 2);
    setColour(cr, colour);
    cairo_show_text(cr, s.c_str());
    cairo_restore(cr);
}

void drawPixelText(cairo_t* cr, const PixelFont& font, std::string_view text, double x, double y,
                   Rgba colour) {
    const auto ink = [&](const char* const* rows, int row, int col) {
        // Cells outside the glyph count as empty, so the neighbour tests below can step over its
        // border.
        return col >= 0 && col < font.width && row >= 0 && row < font.height &&
               rows[row][col] == '#';
    };
    // The first pass fills the ink; the second, for soft-edged fonts, gives empty cells beside ink
    // half the alpha.
    for (bool edges : {false, true}) {
        if (edges && !font.softEdges)
            break;
        setColour(cr, edges ? Rgba{colour.r, colour.g, colour.b, colour.a / 2} : colour);
        double pen = x;
        for (char c : text) {
            if (const char* const* rows = font.glyph(c)) {
                for (int row = 0; row < font.height; ++row)
                    for (int col = 0; col < font.width; ++col) {
                        const bool here =
                            edges ? !ink(rows, row, col) &&
                                        (ink(rows, row, col - 1) || ink(rows, row, col + 1) ||
                                         ink(rows, row - 1, col) || ink(rows, row + 1, col))
                                  : ink(rows, row, col);
                        if (here)
                            cairo_rectangle(cr, pen + col, y + font.height - 1 - row, 1, 1);
                    }
            }
            // A character without a glyph still advances the pen, leaving a blank cell.
            pen += font.width + 1;
        }
        cairo_fill(cr);
    }
}

void drawPixelTextCentred(cairo_t* cr, const PixelFont& font, std::string_view text, double x,
                          double y, Rgba colour) {
    // A 31-unit text centred on 68 would start at 52.5 and blur across pixels; it starts at 53.
    const double left = std::round(x - measurePixelText(font, text) / 2.0);
    drawPixelText(cr, font, text, left, std::round(y), colour);
}
