// The Glass panel's airspeed and altitude tapes (ticks and labels sliding past the centre line
// y = 95) and their rolling-digit counters, cut from the atlas's vertical digit strip.
//
// Sections: tape scales · airspeed counter · altitude counter
#include "plugin/render/glass_tapes.h"

#include "plugin/base/format_decimal.h"
#include "plugin/base/gl_api.h"
#include "plugin/base/panel_state.h"
#include "plugin/base/truncate.h"
#include "plugin/render/atlas_regions.h"
#include "plugin/render/frame_state.h"
#include "plugin/render/primitives.h"

#include <cmath>
#include <cstdint>

// ---- tape scales --------------------------------------------------------------------------------

namespace {

struct TapeScale {
    int referenceStep;     // the reference value is a multiple of this, toward zero
    double unitsPerValue;  // panel units per knot or per foot
    double firstLabelDrop; // from the reference value's height down to the first label's
    double halfStep;       // from a major tick up to its minor tick, and on to the next major
    int32_t firstLabelOffset;
    int32_t labelStep;
    bool mirrorBelowZero; // labels below zero show their magnitude; otherwise they are skipped
    int scissorLeft, scissorWidth;
    int majorLeft, majorRight; // tick lines, panel x
    int minorLeft, minorRight;
    float labelX;
};

// Tested before each major tick only; the last minor tick may lie above it, under the scissor.
constexpr float tapeLoopEnd = 177.0f;

// 1.5 panel units per knot: ticks every 5 kt are 7.5 apart, the first label 50 kt (75 units) down.
constexpr TapeScale speedTape = {
    .referenceStep = 10,
    .unitsPerValue = speedTapeUnitsPerKnot,
    .firstLabelDrop = 50.0 * speedTapeUnitsPerKnot,
    .halfStep = 5.0 * speedTapeUnitsPerKnot,
    .firstLabelOffset = 50,
    .labelStep = 10,
    .mirrorBelowZero = false,
    .scissorLeft = 145,
    .scissorWidth = 30,
    .majorLeft = 170,
    .majorRight = 175,
    .minorLeft = 172,
    .minorRight = 175,
    .labelX = 157.0f,
};

// 0.2f panel units per foot (0.20000000298023224). The offsets are its multiples formed in
// double: 400 x 0.2f = 80.0000011920929, 50 x 0.2f = 10.000000149011612.
constexpr double altitudeUnitsPerFoot = static_cast<double>(0.2f);
constexpr TapeScale altitudeTape = {
    .referenceStep = 100,
    .unitsPerValue = altitudeUnitsPerFoot,
    .firstLabelDrop = 400.0 * altitudeUnitsPerFoot,
    .halfStep = 50.0 * altitudeUnitsPerFoot,
    .firstLabelOffset = 400,
    .labelStep = 100,
    .mirrorBelowZero = true,
    .scissorLeft = 302,
    .scissorWidth = 34,
    .majorLeft = 302,
    .majorRight = 307,
    .minorLeft = 302,
    .minorRight = 305,
    .labelX = 309.0f,
};

void drawTick(int left, int right, float y) {
    const float bottom = static_cast<float>(panelState.y) + y;
    glBegin(GL_LINES);
    // Summed in double, exactly: an origin dragged far away must not overflow an int.
    const double originX = panelState.x;
    glVertex2f(static_cast<float>(originX + left), bottom);
    glVertex2f(static_cast<float>(originX + right), bottom);
    glEnd();
}

bool fitsLabel(int64_t label) {
    return label <= INT32_MAX && label >= -INT32_MAX;
}

void drawTapeScale(const TapeScale& tape, float value, bool night) {
    enablePanelScissor(tape.scissorLeft, tapeBottom, tape.scissorWidth, tapeTop - tapeBottom);
    applyInstrumentTint(night);
    beginSmoothLines();

    // Beyond 2^31, and for infinities and NaN, there is no 32-bit reference value: the tape
    // stays blank rather than loop over heights that single precision cannot step.
    if (std::fabs(value) < 2147483648.0f) {
        const int32_t whole = truncateToInt32(value);
        const int32_t remainder = whole % tape.referenceStep;
        const int32_t reference = truncateToInt32(value - static_cast<float>(remainder));

        // Each height is formed in double and rounded back to single precision.
        float y = static_cast<float>(
            static_cast<double>(tapeCentreLine) -
            tape.unitsPerValue * static_cast<double>(value - static_cast<float>(reference)));
        y = static_cast<float>(static_cast<double>(y) - tape.firstLabelDrop);

        // Labels run in 64 bits: near 2^31 ft some would not fit the label format, and those
        // keep their tick but are not written.
        for (int64_t label = int64_t{reference} - tape.firstLabelOffset; y < tapeLoopEnd;
             label += tape.labelStep) {
            if (tape.mirrorBelowZero || label >= 0) {
                drawTick(tape.majorLeft, tape.majorRight, y);
                if (fitsLabel(label)) {
                    const int32_t shown = static_cast<int32_t>(label < 0 ? -label : label);
                    formatDecimal(textBuffer, shown, 3, ' '); // "%3d"
                    // the ticks scroll smoothly; the labels keep to whole pixels
                    drawSmallDigitsOnWholePixels(tape.labelX, y - 3.0f);
                    glDisable(GL_TEXTURE_2D);
                }
            }
            y = static_cast<float>(static_cast<double>(y) + tape.halfStep);
            if (tape.mirrorBelowZero || label + tape.labelStep / 2 >= 0) {
                drawTick(tape.minorLeft, tape.minorRight, y);
            }
            y = static_cast<float>(static_cast<double>(y) + tape.halfStep);
        }
    }
    disablePanelScissor();
    endSmoothLines();
}

// ---- counters -----------------------------------------------------------------------------------

constexpr const AtlasRegion& digitStrip = atlasRegions[regionDigitStrip];
constexpr const AtlasRegion& altitudeDrum = atlasRegions[regionAltitudeDrum];
constexpr float cellHeight = 12.0f;

// One digit cell of the strip whose bottom lies at t = cellBottom (atlas units, rolled).
void drawDigitCell(float x, float y, float cellBottom) {
    drawAtlasQuad(x, y, 6, 12, atlasUnit(static_cast<float>(digitStrip.s0)), atlasUnit(cellBottom),
                  atlasUnit(static_cast<float>(digitStrip.s1)), atlasUnit(cellBottom + cellHeight));
}

// A drum: its cell and the picture beyond each end, a 22-unit window.
void drawDrum(const AtlasRegion& strip, float x, float y, float cellBottom) {
    const float below = static_cast<float>(strip.paintBelow);
    const float above = static_cast<float>(strip.paintAbove);
    drawAtlasQuad(x, y, strip.s1 - strip.s0, 22, atlasUnit(static_cast<float>(strip.s0)),
                  atlasUnit(cellBottom - below), atlasUnit(static_cast<float>(strip.s1)),
                  atlasUnit(cellBottom + cellHeight + above));
}

float cellOf(int32_t digit) {
    return static_cast<float>(digitStrip.t0 + digitStrip.stepT * digit);
}

// Quotients that are truncated are formed in double, so that a value just below a multiple
// never rounds up onto it.
int32_t truncatedQuotient(float value, double divisor) {
    return truncateToInt32(static_cast<double>(value) / divisor);
}

// A counter shows the value's magnitude, and from `limit` on the steady reading it stops at. A
// NaN stays NaN: no reading.
float counterReading(float value, float limit, float steady) {
    const float magnitude = std::fabs(value);
    return magnitude >= limit ? steady : magnitude;
}

} // namespace

void drawSpeedTapeScale(const PanelFrame& frame) {
    drawTapeScale(speedTape, frame.airspeedKts, frame.night);
}

void drawAltitudeTapeScale(const PanelFrame& frame) {
    drawTapeScale(altitudeTape, frame.altitudeFt, frame.night);
}

void drawAirspeedCounter(const PanelFrame& frame) {
    // Beyond three digits the counter stops at its highest steady reading.
    const float a = counterReading(frame.airspeedKts, 1000.0f, 999.0f);
    if (std::isnan(a)) {
        return; // no reading: the box stays blank
    }
    const int32_t hundreds = truncatedQuotient(a, 100.0);
    const float a1 = a - static_cast<float>(100 * hundreds);
    const int32_t tens = truncatedQuotient(a1, 10.0);
    const float a2 = a1 - static_cast<float>(10 * tens);
    const int32_t ones = truncateToInt32(a2);
    const float roll = 12.0f * (a2 - static_cast<float>(ones));

    // Over the last knot before a carry the higher digits roll with the ones drum; from 99 kt on
    // the hundreds digit rolls in as 1, before it is steady.
    const bool tensRolling = ones == 9;
    const bool hundredsRolling = tens == 9 && tensRolling;
    if (hundreds > 0 || (hundredsRolling && roll > 0.0f)) {
        drawDigitCell(148.0f, 88.0f, cellOf(hundreds) + (hundredsRolling ? roll : 0.0f));
    }
    drawDigitCell(155.0f, 88.0f, cellOf(tens) + (tensRolling ? roll : 0.0f));
    drawDrum(digitStrip, 162.0f, 83.0f, cellOf(ones) + roll);
}

void drawAltitudeCounter(const PanelFrame& frame) {
    // Beyond five digits the counter stops at its highest steady reading.
    const float a = counterReading(frame.altitudeFt, 100000.0f, 99990.0f);
    if (std::isnan(a)) {
        return; // no reading: the box stays blank
    }
    const int32_t tenThousands = truncatedQuotient(a, 10000.0);
    const float r1 = a - static_cast<float>(10000 * tenThousands);
    const int32_t thousands = truncatedQuotient(r1, 1000.0);
    const float r2 = r1 - static_cast<float>(1000 * thousands);
    const int32_t hundreds = truncatedQuotient(r2, 100.0);
    const float r3 = r2 - static_cast<float>(100 * hundreds);
    const int32_t feet = truncateToInt32(r3);

    // Over the last 9 ft before a carry the higher digits roll in tenths of a cell; a leading
    // digit that is about to become 1 rolls in with them.
    const bool hundredsRolling = feet > 90;
    const float roll =
        hundredsRolling ? cellHeight * (static_cast<float>(feet - 90) / 10.0f) : 0.0f;
    const bool thousandsRolling = hundreds == 9 && hundredsRolling;
    const bool tenThousandsRolling = thousands == 9 && thousandsRolling;

    if (tenThousands > 0 || tenThousandsRolling) {
        drawDigitCell(312.0f, 89.0f, cellOf(tenThousands) + (tenThousandsRolling ? roll : 0.0f));
    }
    if (tenThousands != 0 || thousands != 0 || thousandsRolling) {
        drawDigitCell(319.0f, 89.0f, cellOf(thousands) + (thousandsRolling ? roll : 0.0f));
    }
    drawDigitCell(326.0f, 89.0f, cellOf(hundreds) + roll);
    // 1.2f (1.2000000476837158) atlas units per foot: one 12-unit cell per 10 ft.
    drawDrum(altitudeDrum, 333.0f, 84.0f,
             static_cast<float>(altitudeDrum.t0) + 1.2f * static_cast<float>(feet));
}
