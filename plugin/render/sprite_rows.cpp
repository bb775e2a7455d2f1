// Sections: group pivots · conditions · placing a row · the walker
#include "plugin/render/sprite_rows.h"

#include "plugin/base/flight_data.h"
#include "plugin/render/primitives.h"

#include <iterator>

namespace {

// ---- group pivots -------------------------------------------------------------------------------

struct GroupPivot {
    // Only the order check below reads this field; the walker finds a pivot by its index alone.
    Group group;
    double x, y; // panel-relative, panel units
};

// The GA gauges turn about their dials' centres; the Glass attitude display about (239, 96), its
// director bar about (239, 88), the vertical-speed needle about its right end and the HSI about
// the card's centre.
constexpr GroupPivot groupPivots[] = {
    {Group::none, 0.0, 0.0},
    {Group::gaAttitude, 236.0, 232.0},
    {Group::gaAirspeed, 83.0, 224.0},
    {Group::gaShortHand, 391.0, 225.0},
    {Group::gaLongHand, 391.0, 225.0},
    {Group::gaTenThousandsPointer, 391.0, 225.0},
    {Group::gaTurn, 82.0, 83.0},
    {Group::gaCard, 233.0, 84.0},
    {Group::gaBug, 233.0, 84.0},
    {Group::gaVerticalSpeed, 387.0, 82.0},
    {Group::glassAttitude, 239.0, 96.0},
    {Group::glassDirector, 239.0, 88.0},
    {Group::glassVerticalSpeed, 375.0, 93.0},
    {Group::glassCard, 74.0, 93.0},
    {Group::glassCourse, 74.0, 93.0},
    {Group::glassCourseMarker, 74.0, 93.0},
};

// Runs at compile time for the assertion below. The walker looks a pivot up by indexOf(group)
// without searching, so two swapped rows would turn sprites about another group's centre, and a
// group added without a row would be read past the table's end.
constexpr bool pivotsInGroupOrder() {
    if (std::size(groupPivots) != indexOf(Group::count)) {
        return false;
    }
    for (size_t i = 0; i < std::size(groupPivots); ++i) {
        if (indexOf(groupPivots[i].group) != i) {
            return false;
        }
    }
    return true;
}
static_assert(pivotsInGroupOrder(), "each pivot row sits at its group's index");

// ---- conditions ---------------------------------------------------------------------------------

enum class MarkerLamp { none, outer, middle, inner };

// At most one marker lamp: outer before middle before inner.
MarkerLamp findLitMarker() {
    if (flightData.outerMarker != 0) {
        return MarkerLamp::outer;
    }
    if (flightData.middleMarker != 0) {
        return MarkerLamp::middle;
    }
    if (flightData.innerMarker != 0) {
        return MarkerLamp::inner;
    }
    return MarkerLamp::none;
}

enum class GearLamp { none, down, inTransit };

// Compared exactly: 1 is down, 0 is no lamp, anything else (above 1 too) is in transit.
GearLamp findGearLamp(float deployRatio) {
    if (deployRatio == 1.0f) {
        return GearLamp::down;
    }
    return deployRatio != 0.0f ? GearLamp::inTransit : GearLamp::none;
}

// ---- placing a row ------------------------------------------------------------------------------

void drawSpriteRow(const SpriteRow& row, const PanelFrame& frame) {
    const AtlasRegion& region = atlasRegions[row.region];
    float x = row.x;
    float y = row.y;
    float t0 = atlasUnit(static_cast<float>(region.t0));
    float t1 = atlasUnit(static_cast<float>(region.t1));
    // Any rotation is already on the matrix stack when a row is placed, so a row in a turned group
    // shifts along the group's turned axes, not the panel's.
    switch (row.move) {
    case Move::none:
        break;
    case Move::ballScroll:
        t0 = t0 + frame.pitchOffset;
        t1 = t1 + frame.pitchOffset;
        break;
    case Move::ladderScroll:
        // The new t0 has to be formed first, since t1 is measured from it. With t0 at 0.25, an
        // offset of 0.125 and a region 128 units tall, the window runs from 0.375 to 0.5.
        t0 = frame.pitchOffset + t0;
        t1 = t0 + atlasUnit(static_cast<float>(region.t1 - region.t0));
        break;
    case Move::directorPitch:
        y = y + frame.directorPitch;
        break;
    case Move::deviationBar:
        x = x + 10.0f * frame.nav1Hdef;
        break;
    case Move::slipBall:
        x = x - 3.0f * frame.slip;
        break;
    case Move::glideslope:
        // Subtracted, so a positive deviation lowers the row: 1.5 moves it down 30 units.
        y = y - 20.0f * frame.nav1Vdef;
        break;
    }
    drawAtlasQuad(x, y, row.w, row.h, atlasUnit(static_cast<float>(region.s0)), t0,
                  atlasUnit(static_cast<float>(region.s1)), t1);
}

} // namespace

// Writes every entry of shown, so the frame needs no clearing first, but leaves the angles and
// offsets alone. It has to run before drawSpriteRows, which reads shown and night.
void decideConditions(PanelFrame& frame) {
    bool* shown = frame.shown;
    frame.night = flightData.cockpitLights != 0;
    shown[indexOf(Condition::always)] = true;
    shown[indexOf(Condition::directorShown)] = flightData.fdMode != 0;
    shown[indexOf(Condition::directorOff)] = flightData.fdMode == 0;
    // Strict, so at exactly 10000 ft the flag is hidden.
    shown[indexOf(Condition::belowTenThousandFeet)] = flightData.altitudeFt < 10000.0f;
    shown[indexOf(Condition::stallLit)] = flightData.stallWarning != 0;
    // A negative ratio tells the two brake conditions apart: -0.1 sets this one and clears the
    // next.
    shown[indexOf(Condition::parkingBrakeNotZero)] = flightData.parkingBrake != 0.0f;
    shown[indexOf(Condition::parkingBrakeAboveZero)] = flightData.parkingBrake > 0.0f;

    // One value is compared three times, which keeps two lamps from being lit together: with outer
    // and inner both non-zero, only the outer is shown.
    const MarkerLamp marker = findLitMarker();
    shown[indexOf(Condition::outerMarkerLit)] = marker == MarkerLamp::outer;
    shown[indexOf(Condition::middleMarkerLit)] = marker == MarkerLamp::middle;
    shown[indexOf(Condition::innerMarkerLit)] = marker == MarkerLamp::inner;

    constexpr Condition gearDown[3] = {Condition::firstGearDown, Condition::secondGearDown,
                                       Condition::thirdGearDown};
    constexpr Condition gearInTransit[3] = {Condition::firstGearInTransit,
                                            Condition::secondGearInTransit,
                                            Condition::thirdGearInTransit};
    for (int gear = 0; gear < 3; ++gear) {
        // One lamp value feeds both conditions of a gear, so they cannot both be true: 1 gives
        // down, 0.4 gives in transit, 0 gives neither.
        const GearLamp lamp = findGearLamp(flightData.gearDeploy[gear]);
        shown[indexOf(gearDown[gear])] = lamp == GearLamp::down;
        shown[indexOf(gearInTransit[gear])] = lamp == GearLamp::inTransit;
    }
}

// ---- the walker ---------------------------------------------------------------------------------

void drawSpriteRows(const SpriteRow* rows, size_t count, const PanelFrame& frame) {
    // The group whose rotation is now pushed, none meaning that nothing is. The light below starts
    // as instrument on the strength of the caller's tint: no colour is set here until a lamp row
    // comes.
    Group open = Group::none;
    Light light = Light::instrument;
    for (size_t i = 0; i < count; ++i) {
        const SpriteRow& row = rows[i];
        // Tested before light and group, so a hidden row causes no colour change and does not
        // split a group: shown rows of one group on either side of it still share a push.
        if (!frame.shown[indexOf(row.condition)]) {
            continue;
        }
        // Colour is not part of the matrix stack, so the light can change in the middle of a group
        // without closing it.
        if (row.light != light) {
            light = row.light;
            if (light == Light::lamp) {
                applyLampLight(frame.night);
            } else {
                applyInstrumentTint(frame.night);
            }
        }
        if (row.group != open) {
            // The old group is popped before the new one is pushed, so rotations never nest and
            // each angle is measured from the unrotated panel.
            if (open != Group::none) {
                endRotatedGroup();
            }
            open = row.group;
            if (open != Group::none) {
                const GroupPivot& pivot = groupPivots[indexOf(open)];
                beginRotatedGroup(pivot.x, pivot.y, frame.groupAngle[indexOf(open)]);
            }
        }
        drawSpriteRow(row, frame);
    }
    // The last group has no later row to close it; without this pop its rotation would stay on for
    // whatever is drawn next.
    if (open != Group::none) {
        endRotatedGroup();
    }
    if (light != Light::instrument) {
        applyInstrumentTint(frame.night);
    }
}
