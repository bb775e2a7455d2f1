// Hand-tuned pixel glyphs: at the atlas's small sizes a vector font blurs, these stay crisp.
// Each glyph is a list of rows from the top, one character per pixel ('#' ink, '.' blank).
#pragma once

#include <string_view>

struct PixelFont {
    int width, height;
    // Glyph rows for a character, or nullptr when the font has no glyph for it.
    const char* const* (*glyph)(char c);
    // Half ink beside each stroke, across: drawn smaller than its cell (0.6 puts a sample every
    // 1.7 texels) a one-texel stroke can fall between samples and vanish; a stroke with soft
    // edges never does.
    bool softEdges = false;
};

extern const PixelFont digits3x5;  // the small font, and captions (digits and capitals)
extern const PixelFont digits5x7;  // the barometer font and lamp letters
extern const PixelFont digits5x8;  // the medium font
extern const PixelFont digits6x10; // the counters' strip

// Width of a text in pixels: glyphs plus one blank column between them.
int measurePixelText(const PixelFont& font, std::string_view text);
