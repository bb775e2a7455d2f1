// What every renderer shares: the textured quad, the night tint, the text buffer, the three digit
// fonts and the rotation idiom. Positions are panel units relative to the panel origin.
#pragma once

#include "plugin/render/atlas_regions.h"

#include <cstddef>

inline constexpr size_t textBufferSize = 128;
extern char textBuffer[textBufferSize];

// One GL_QUADS primitive; s0..t1 are texture coordinates (atlas units / 1024).
void drawAtlasQuad(float x, float y, int w, int h, float s0, float t0, float s1, float t1);

// The instruments by day as drawn, at night in the red instrument light; both at the opacity.
void applyInstrumentTint(bool night);
// A lit lamp shines from inside: by day as drawn, at night dimmed alike in every channel, so that
// it keeps its hue under the red instrument light.
void applyLampLight(bool night);
void bindAtlas();

void drawBaroDigits(float x, float y);
void drawSmallDigits(float x, float y);
// The same, each glyph's corner moved to the nearest whole pixel of the window (at most half a
// pixel each way), so that a figure three texels wide is drawn texel for texel wherever the text
// stands: between pixels the linear filter would blur it past reading.
void drawSmallDigitsOnWholePixels(float x, float y);
void drawMediumDigits(float x, float y);

// Rotated by theta degrees (counter-clockwise) about the panel-relative pivot (px, py): push,
// translate, rotate, translate back. endRotatedGroup pops.
void beginRotatedGroup(double px, double py, float theta);
void endRotatedGroup();
