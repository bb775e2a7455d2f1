// Each band covers only the part of the column that shows it, so that no band lies over another
// and a see-through panel keeps every band's own colour. The never-exceed band runs from its
// speed to the tape's top; the caution band from its speed up to the never-exceed band; the flap
// band, the left half of the column, from the tape's bottom up to the lower of its speed and the
// first full-width band; green fills the rest.
#include "plugin/render/speed_bands.h"

#include "plugin/base/gl_api.h"
#include "plugin/base/panel_state.h"
#include "plugin/base/truncate.h"
#include "plugin/render/glass_tapes.h"
#include "plugin/render/primitives.h"

#include <cmath>
#include <cstdint>

namespace {

// Where speed v stands on the speed tape (the airspeed on its centre line), rounded toward the
// centre line and kept on the tape.
int bandEdge(float speed, float airspeed) {
    const float difference = std::fabs(speed - airspeed);
    const int64_t k = truncateToInt32(speedTapeUnitsPerKnot * static_cast<double>(difference));
    const int64_t edge = speed < airspeed ? tapeCentreLine - k : tapeCentreLine + k;
    if (edge > tapeTop) {
        return tapeTop;
    }
    if (edge < tapeBottom) {
        return tapeBottom;
    }
    return static_cast<int>(edge);
}

// The heights that bound the bands, panel units.
enum BandEdge {
    bottomEdge,
    flapTopEdge,     // the flap speed, or lower where a full-width band starts below it
    fullWidthEdge,   // where the lower of the caution and never-exceed bands starts
    cautionEdge,     // the caution speed
    neverExceedEdge, // the never-exceed speed
    cautionTopEdge,  // the never-exceed speed, or the caution speed where red starts below it
    topEdge,
    bandEdgeCount
};

struct BandEdges {
    int at[bandEdgeCount];
};

BandEdges findBandEdges(const PanelFrame& frame) {
    const int flap = bandEdge(frame.vfe, frame.airspeedKts);
    const int caution = bandEdge(frame.vno, frame.airspeedKts);
    const int neverExceed = bandEdge(frame.vne, frame.airspeedKts);
    const int fullWidth = caution < neverExceed ? caution : neverExceed;
    BandEdges edges = {};
    edges.at[bottomEdge] = tapeBottom;
    edges.at[flapTopEdge] = flap < fullWidth ? flap : fullWidth;
    edges.at[fullWidthEdge] = fullWidth;
    edges.at[cautionEdge] = caution;
    edges.at[neverExceedEdge] = neverExceed;
    edges.at[cautionTopEdge] = neverExceed > caution ? neverExceed : caution;
    edges.at[topEdge] = tapeTop;
    return edges;
}

struct BandColour {
    float red, green, blue;
};

struct SpeedBand {
    int left, right; // panel x
    BandEdge bottom, top;
    bool tinted; // drawn in the instrument tint rather than its own colours
    BandColour day, night;
};

constexpr BandColour greenByDay = {0.0f, 0.8f, 0.0f};
constexpr BandColour greenAtNight = {0.0f, 0.35f, 0.0f};

constexpr SpeedBand speedBands[] = {
    // left, right, bottom, top, tinted, day, night; green beside the flap band, then above it
    {177, 179, bottomEdge, flapTopEdge, false, greenByDay, greenAtNight},
    {175, 179, flapTopEdge, fullWidthEdge, false, greenByDay, greenAtNight},
    {175, 177, bottomEdge, flapTopEdge, true, {}, {}},
    {175, 179, cautionEdge, cautionTopEdge, false, {1.0f, 1.0f, 0.0f}, {0.7f, 0.35f, 0.0f}},
    {175, 179, neverExceedEdge, topEdge, false, {1.0f, 0.0f, 0.0f}, {0.6f, 0.1f, 0.1f}},
};

} // namespace

void drawSpeedBands(const PanelFrame& frame) {
    const BandEdges edges = findBandEdges(frame);
    // In double, where the sums are exact and cannot overflow for an origin dragged far away.
    const double originX = panelState.x;
    const double originY = panelState.y;
    for (const SpeedBand& band : speedBands) {
        if (band.tinted) {
            applyInstrumentTint(frame.night);
        } else {
            const BandColour& colour = frame.night ? band.night : band.day;
            glColor4f(colour.red, colour.green, colour.blue, panelState.opacity);
        }
        const double left = originX + band.left;
        const double right = originX + band.right;
        const double lower = originY + edges.at[band.bottom];
        const double upper = originY + edges.at[band.top];
        glBegin(GL_QUADS);
        glVertex2d(right, lower);
        glVertex2d(left, lower);
        glVertex2d(left, upper);
        glVertex2d(right, upper);
        glEnd();
    }
}
