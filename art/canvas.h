// Drawing helpers for the atlas pictures. A painter draws in region-local atlas units: the
// origin is the region's bottom-left corner at rest, y grows with t (up the picture), and one
// unit is one atlas pixel.
#pragma once

#include "art/pixel_fonts.h"
#include "plugin/render/atlas_regions.h"

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

struct Rgba {
    double r, g, b, a;
};

constexpr Rgba hexColour(uint32_t rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

struct Point {
    double x, y;
};

// The atlas rectangle a region's picture covers: its rest region, the cells of a glyph strip,
// and the rows a scrolling window or drum reaches. Bounds are exclusive at s1, t1.
struct Extent {
    int s0, t0, s1, t1;
};

constexpr Extent paintedExtent(const AtlasRegion& r) {
    const int cells = r.cells > 1 ? r.cells - 1 : 0;
    return {r.s0, r.t0 - r.paintBelow, r.s1 + r.stepS * cells,
            r.t1 + r.stepT * cells + r.paintAbove};
}

inline constexpr int atlasSize = 1024;

// Finds the free fonts the pictures use; false with a message when one is missing.
bool loadFonts(std::string& error);

// Sets up region-local units, clipped to the region's painted extent, which starts transparent.
void beginRegion(cairo_t* cr, const AtlasRegion& region);
void endRegion(cairo_t* cr);

void setColour(cairo_t* cr, Rgba colour);
void fillRect(cairo_t* cr, double x, double y, double w, double h, Rgba colour);
void fillCircle(cairo_t* cr, double cx, double cy, double radius, Rgba colour);
void fillRing(cairo_t* cr, double cx, double cy, double inner, double outer, Rgba colour);
void strokeCircle(cairo_t* cr, double cx, double cy, double radius, double width, Rgba colour);
void fillPolygon(cairo_t* cr, std::initializer_list<Point> points, Rgba colour);
void outlinePolygon(cairo_t* cr, std::initializer_list<Point> points, double width, Rgba fill,
                    Rgba edge);
void strokeLine(cairo_t* cr, Point a, Point b, double width, Rgba colour);

// Dial geometry: angles in degrees clockwise from 12 o'clock, about the centre (cx, cy).
Point dialPoint(double cx, double cy, double radius, double degrees);
void strokeDialTick(cairo_t* cr, double cx, double cy, double inner, double outer, double degrees,
                    double width, Rgba colour);
void fillDialBand(cairo_t* cr, double cx, double cy, double inner, double outer, double from,
                  double to, Rgba colour);
// A small triangle on a dial: its base at radius `base`, its tip at radius `tip`.
void fillDialTriangle(cairo_t* cr, double cx, double cy, double base, double tip, double degrees,
                      double halfWidth, Rgba colour);

// Vector text centred on (x, y), turned clockwise by `degrees`.
void drawText(cairo_t* cr, std::string_view text, double x, double y, double size, bool bold,
              Rgba colour, double degrees = 0.0);
// Pixel text whose first glyph's bottom-left corner is (x, y).
void drawPixelText(cairo_t* cr, const PixelFont& font, std::string_view text, double x, double y,
                   Rgba colour);
// Pixel text centred across x, bottom at y (snapped to whole units so it stays crisp).
void drawPixelTextCentred(cairo_t* cr, const PixelFont& font, std::string_view text, double x,
                          double y, Rgba colour);
