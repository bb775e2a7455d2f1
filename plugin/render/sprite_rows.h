// The sprite rows both panels are drawn from, and the one walker that draws them. A frame's values
// flow one way: FlightData, sampled, becomes the panel's PanelFrame (limits applied, needle angles
// formed, lamp conditions decided once), and the walker places each row from its table and the
// frame alone; the Glass panel's tapes, counters, speed bands and texts read the same frame.
#pragma once

#include "plugin/render/atlas_regions.h"

#include <cstddef>

// When a row is drawn; decided once per frame for both panels.
enum class Condition {
    always,
    directorShown, // flight-director mode non-zero
    directorOff,
    belowTenThousandFeet,  // the altimeter's striped flag
    stallLit,              // any non-zero stall warning
    parkingBrakeNotZero,   // any non-zero ratio, a negative one too
    parkingBrakeAboveZero, // strictly positive
    // At most one marker lamp: outer before middle before inner.
    outerMarkerLit,
    middleMarkerLit,
    innerMarkerLit,
    // Exactly 1 is down; exactly 0 is no lamp; any other value is in transit.
    firstGearDown,
    firstGearInTransit,
    secondGearDown,
    secondGearInTransit,
    thirdGearDown,
    thirdGearInTransit,
    count
};

// Rows of one group turn together about its pivot, inside one push.
enum class Group {
    none,
    gaAttitude,
    gaAirspeed,
    gaShortHand,
    gaLongHand,
    gaTenThousandsPointer,
    gaTurn,
    gaCard,
    gaBug,
    gaVerticalSpeed,
    glassAttitude,
    glassDirector,
    glassVerticalSpeed,
    glassCard,
    glassCourse,
    glassCourseMarker,
    count
};

// What moves a row away from its listed place.
enum class Move {
    none,
    ballScroll,    // the window slides along t by the pitch offset at both ends
    ladderScroll,  // t0 slides by the pitch offset; t1 follows at the window's height
    directorPitch, // y + the limited director pitch
    deviationBar,  // x + 10 per dot
    slipBall,      // x - 3 per unit of slip
    glideslope,    // y - 20 per dot
};

// The light a row is drawn in. The instruments are lit from outside, by the night tint; a lit lamp
// shines from inside and keeps its own colour, only dimmed at night.
enum class Light {
    instrument,
    lamp,
};

struct SpriteRow {
    AtlasRegionId region;
    float x, y; // panel-relative bottom-left corner
    int w, h;   // panel units; a few rows stretch their regions
    Condition condition;
    Group group;
    Move move;
    Light light = Light::instrument;
};

// One frame's values as the panel draws them, rows and every other step alike; FlightData itself
// is left as sampled.
struct PanelFrame {
    float groupAngle[static_cast<size_t>(Group::count)]; // degrees, counter-clockwise
    bool shown[static_cast<size_t>(Condition::count)];
    bool night;          // the cockpit lights are on: the night tint and the dimmed lamps
    float pitchOffset;   // texture coordinates the attitude window slides by
    float directorPitch; // degrees, limited
    float slip;          // as the panel limits it
    float nav1Hdef, nav1Vdef;
    // The Glass panel's tapes, counters, speed bands and texts, as sampled.
    float airspeedKts, altitudeFt;
    float vfe, vno, vne;
    float headingMag;
    bool dmeShown; // NAV1 has a DME
    float dmeDistanceNm, dmeTimeMin;
};

constexpr size_t indexOf(Group group) {
    return static_cast<size_t>(group);
}
constexpr size_t indexOf(Condition condition) {
    return static_cast<size_t>(condition);
}

// The conditions of this frame and whether it is night, the same for both panels, from FlightData.
void decideConditions(PanelFrame& frame);

// The rows in order; consecutive shown rows of one group share one push. The current colour is
// the instrument tint on entry and again on return; lamp rows switch to the lamp light between.
void drawSpriteRows(const SpriteRow* rows, size_t count, const PanelFrame& frame);

template <size_t count>
void drawSpriteRows(const SpriteRow (&rows)[count], const PanelFrame& frame) {
    drawSpriteRows(rows, count, frame);
}
