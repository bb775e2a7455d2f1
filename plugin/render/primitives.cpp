#include "plugin/render/primitives.h"

#include "plugin/atlas/atlas_image.h"
#include "plugin/base/flight_data.h"
#include "plugin/base/format_decimal.h"
#include "plugin/base/gl_api.h"
#include "plugin/base/panel_state.h"
#include "plugin/base/truncate.h"

#include <cmath>
#include <cstdint>

char textBuffer[textBufferSize];

void drawAtlasQuad(float x, float y, int w, int h, float s0, float t0, float s1, float t1) {
    const float left = static_cast<float>(panelState.x) + x;
    const float bottom = static_cast<float>(panelState.y) + y;
    // Clockwise from the bottom-right corner.
    glBegin(GL_QUADS);
    glTexCoord2f(s1, t0);
    glVertex2f(left + static_cast<float>(w), bottom);
    glTexCoord2f(s0, t0);
    glVertex2f(left, bottom);
    glTexCoord2f(s0, t1);
    glVertex2f(left, bottom + static_cast<float>(h));
    glTexCoord2f(s1, t1);
    glVertex2f(left + static_cast<float>(w), bottom + static_cast<float>(h));
    glEnd();
}

void applyInstrumentTint(bool night) {
    if (night) {
        glColor4f(0.7f, 0.35f, 0.4f, panelState.opacity);
    } else {
        glColor4f(1.0f, 1.0f, 1.0f, panelState.opacity);
    }
}

void applyLampLight(bool night) {
    // At night as bright as the tint's strongest channel.
    const float level = night ? 0.7f : 1.0f;
    glColor4f(level, level, level, panelState.opacity);
}

void bindAtlas() {
    XPLMBindTexture2d(static_cast<int>(atlasImage.textureId), 0);
}

namespace {

struct DigitFont {
    AtlasRegionId glyphs;
    int quadWidth;
    int quadHeight;
    float advance;
};

constexpr DigitFont baroFont = {regionBaroFont, 5, 7, 7.0f};
constexpr DigitFont smallFont = {regionSmallFont, 3, 5, 4.0f};
constexpr DigitFont mediumFont = {regionMediumFont, 5, 9, 6.0f};

// floor(v + 0.5) without a library call: a frame snaps some sixty glyphs. Below 2^52 a double
// truncates exactly to a 64-bit integer; beyond, it is whole already; a NaN stays a NaN.
double roundHalfUp(double v) {
    if (!(std::fabs(v) < 4.0e15)) {
        return v;
    }
    const double t = v + 0.5;
    const double whole = static_cast<double>(static_cast<int64_t>(t));
    return whole > t ? whole - 1.0 : whole;
}

// Panel-relative coordinates moved to the nearest whole pixel edge of the window (a tie goes
// up), for the scale and origin of this frame: formed in double, then rounded once to single
// precision, which keeps a quad's corner within a tiny fraction of a pixel of the edge.
struct PixelGrid {
    double scale = 0, inverse = 0, originX = 0, originY = 0;

    static PixelGrid ofPanel() {
        const double scale = static_cast<double>(panelState.scale);
        return {scale, 1.0 / scale, static_cast<double>(panelState.x),
                static_cast<double>(panelState.y)};
    }
    bool usable() const { return scale > 0.0; }
    float snap(float p, double origin) const {
        const double window = scale * (origin + static_cast<double>(p));
        return static_cast<float>(roundHalfUp(window) * inverse - origin);
    }
};

enum class Placement { asGiven, onWholePixels };

// Digits take their glyph cell; every other character leaves its cell empty but still advances.
void drawText(const DigitFont& font, float x, float y, Placement placement = Placement::asGiven) {
    const AtlasRegion& cell = atlasRegions[font.glyphs];
    const PixelGrid grid =
        placement == Placement::onWholePixels ? PixelGrid::ofPanel() : PixelGrid{};
    const bool snapped = grid.usable();
    const float glyphY = snapped ? grid.snap(y, grid.originY) : y;
    float pen = x;
    for (size_t i = 0; i < textBufferSize && textBuffer[i] != '\0'; ++i) {
        const char c = textBuffer[i];
        if (c >= '0' && c <= '9') {
            const int k = c - '0';
            const int ds = k * cell.stepS;
            const int dt = k * cell.stepT;
            drawAtlasQuad(snapped ? grid.snap(pen, grid.originX) : pen, glyphY, font.quadWidth,
                          font.quadHeight, atlasUnit(static_cast<float>(cell.s0 + ds)),
                          atlasUnit(static_cast<float>(cell.t0 + dt)),
                          atlasUnit(static_cast<float>(cell.s1 + ds)),
                          atlasUnit(static_cast<float>(cell.t1 + dt)));
        }
        pen += font.advance;
    }
}

// The small and medium fonts bind the atlas and turn texturing on themselves, even for no text.
void drawTextWithAtlas(const DigitFont& font, float x, float y, Placement placement) {
    bindAtlas();
    glEnable(GL_TEXTURE_2D);
    drawText(font, x, y, placement);
}

} // namespace

void drawBaroDigits(float x, float y) {
    // Rounded to the nearest hundredth: a setting of 29.97 is held as 29.969999..., which a
    // truncated product would show as 2996.
    const int32_t hundredths =
        truncateToInt32(std::round(static_cast<double>(flightData.baroInHg) * 100.0));
    formatDecimal(textBuffer, hundredths, 4, ' '); // "%4d"
    drawText(baroFont, x, y);
}

void drawSmallDigits(float x, float y) {
    drawTextWithAtlas(smallFont, x, y, Placement::asGiven);
}

void drawSmallDigitsOnWholePixels(float x, float y) {
    drawTextWithAtlas(smallFont, x, y, Placement::onWholePixels);
}

void drawMediumDigits(float x, float y) {
    drawTextWithAtlas(mediumFont, x, y, Placement::asGiven);
}

void beginRotatedGroup(double px, double py, float theta) {
    const double pivotX = static_cast<double>(panelState.x) + px;
    const double pivotY = static_cast<double>(panelState.y) + py;
    glPushMatrix();
    glTranslated(pivotX, pivotY, 0.0);
    glRotatef(theta, 0.0f, 0.0f, 1.0f);
    glTranslated(-pivotX, -pivotY, 0.0);
}

void endRotatedGroup() {
    glPopMatrix();
}
