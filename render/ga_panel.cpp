// The GA panel: six round gauges, the annunciator lamps and the gear lamps, drawn from one
// constant sprite table in drawing order. Needles and cards turn in rotated groups; the attitude
// ball scrolls along t with pitch and the slip ball slides along x.
//
// Sections: limits and needle mappings | rotated groups | sprite conditions | sprite table |
// drawGaPanel.
#include "render/ga_panel.h"

#include "base/gl_api.h"
#include "panel/panel_state.h"
#include "render/atlas_regions.h"
#include "render/primitives.h"
#include "shell/flight_data.h"

#include <cmath>

namespace {

// ---- limits and needle mappings -----------------------------------------------------------------
// Every value is single precision, as sampled; the limits hold for this frame's drawing only.

float limitPitch(float pitch) {
    if (pitch > 80.0f) {
        return 80.0f;
    }
    if (pitch < -80.0f) {
        return -80.0f;
    }
    return pitch;
}

// The face shows one turn of the short hand per 10000 ft, where both hands stand at 0 again:
// above its top the hands stop at the highest reading it has, the float just below 10000
// (9999.9990234375), so that the altimeter never wraps round to read the ground.
constexpr float highestAltimeterReading = 9999.9990234375f;

float limitAltitudeFt(float altitudeFt) {
    return altitudeFt > highestAltimeterReading ? highestAltimeterReading : altitudeFt;
}

float limitTurnRate(float turnRate) {
    if (turnRate > 60.0f) {
        return 60.0f;
    }
    if (turnRate < -60.0f) {
        return -60.0f;
    }
    return turnRate;
}

// Clockwise degrees from straight up. Continuous at 40 kt; at 120 kt the scale steps from 205 to
// 211 degrees. No lower limit: a negative speed turns the needle back past its rest.
float computeAirspeedAngle(float airspeedKts) {
    const float v = airspeedKts > 205.0f ? 205.0f : airspeedKts;
    if (v <= 40.0f) {
        return 0.75f * v;
    }
    if (v <= 120.0f) {
        return 30.0f + 2.1875f * (v - 40.0f);
    }
    return 211.0f + 1.4375f * (v - 120.0f);
}

// 36 degrees per 1000 ft.
float computeThousandsAngle(float altitudeFt) {
    return altitudeFt / 1000.0f * 36.0f;
}

// 36 degrees per 100 ft of what lies above the whole thousands (below them when negative). The
// thousands are truncated toward zero as a float, which equals the integer truncation for every
// altitude that has one and stays defined for the rest.
float computeHundredsAngle(float altitudeFt) {
    const float thousands = std::trunc(altitudeFt / 1000.0f);
    const float remainder = altitudeFt - 1000.0f * thousands;
    return remainder / 100.0f * 36.0f;
}

// Degrees from the needle's rest (pointing left), signed as the vertical speed: 70 per 1000 ft/min
// up to 1000, then 40 per 1000, stopping at 180 from 3750 ft/min on.
float computeVerticalSpeedAngle(float verticalSpeedFpm) {
    const float u = std::fabs(verticalSpeedFpm) / 1000.0f;
    float angle;
    if (u > 3.75f) {
        angle = 180.0f;
    } else if (u <= 1.0f) {
        angle = 70.0f * u;
    } else {
        angle = 30.0f + 40.0f * u;
    }
    return verticalSpeedFpm < 0.0f ? -angle : angle;
}

// ---- rotated groups -----------------------------------------------------------------------------
// Each group's angle, as handed to glRotatef: positive is counter-clockwise, so the clockwise
// needles turn by 360 minus their angle.

float computeAttitudeTheta() {
    return flightData.roll;
}
float computeAirspeedTheta() {
    return 360.0f - computeAirspeedAngle(flightData.airspeedKts);
}
float computeShortHandTheta() {
    return 360.0f - computeThousandsAngle(limitAltitudeFt(flightData.altitudeFt));
}
float computeLongHandTheta() {
    return 360.0f - computeHundredsAngle(limitAltitudeFt(flightData.altitudeFt));
}
float computeTurnTheta() {
    return -limitTurnRate(flightData.turnRate);
}
float computeCardTheta() {
    return flightData.headingMag;
}
float computeBugTheta() {
    return flightData.headingMag - flightData.headingBug;
}
float computeVerticalSpeedTheta() {
    return 90.0f - computeVerticalSpeedAngle(flightData.verticalSpeedFpm);
}

enum GaGroup {
    noGroup,
    attitude,
    airspeed,
    shortHand,
    longHand,
    turn,
    card,
    bug,
    verticalSpeed,
    groupCount
};

struct RotatedGroup {
    double pivotX, pivotY; // panel-relative, panel units
    float (*computeTheta)();
};

constexpr RotatedGroup gaGroups[groupCount] = {
    // pivot x, pivot y, theta
    {0.0, 0.0, nullptr},
    {236.0, 232.0, computeAttitudeTheta},
    {83.0, 224.0, computeAirspeedTheta},
    {391.0, 225.0, computeShortHandTheta},
    {391.0, 225.0, computeLongHandTheta},
    {82.0, 83.0, computeTurnTheta},
    {233.0, 84.0, computeCardTheta},
    {233.0, 84.0, computeBugTheta},
    {387.0, 82.0, computeVerticalSpeedTheta},
};

// ---- sprite conditions --------------------------------------------------------------------------

bool isAlways() {
    return true;
}
bool isStallLit() {
    return flightData.stallWarning != 0;
}
// Any non-zero value, a negative one too.
bool isBrakeLit() {
    return flightData.parkingBrake != 0.0f;
}
// At most one marker lamp: outer before middle before inner.
bool isOuterLit() {
    return flightData.outerMarker != 0;
}
bool isMiddleLit() {
    return flightData.outerMarker == 0 && flightData.middleMarker != 0;
}
bool isInnerLit() {
    return flightData.outerMarker == 0 && flightData.middleMarker == 0 &&
           flightData.innerMarker != 0;
}
// Exactly 1 is down; exactly 0 is no lamp; anything else is in transit.
bool isGearDown(int gear) {
    return flightData.gearDeploy[gear] == 1.0f;
}
bool isGearInTransit(int gear) {
    return flightData.gearDeploy[gear] != 1.0f && flightData.gearDeploy[gear] != 0.0f;
}
bool isGear1Down() {
    return isGearDown(0);
}
bool isGear1Moving() {
    return isGearInTransit(0);
}
bool isGear2Down() {
    return isGearDown(1);
}
bool isGear2Moving() {
    return isGearInTransit(1);
}
bool isGear3Down() {
    return isGearDown(2);
}
bool isGear3Moving() {
    return isGearInTransit(2);
}

// ---- sprite table -------------------------------------------------------------------------------

// How a row reaches the screen beyond its fixed place.
enum GaPlacement {
    atRest,      // its region at x, y, w, h
    pitchScroll, // region slid along t by one atlas unit per degree of limited pitch
    slipSlide,   // x moves 3 panel units left per unit of slip
    panelSize,   // w and h are the panel's own size
    baroDigits,  // the barometer setting in the baro font at x, y
};

struct GaSprite {
    AtlasRegionId region;
    float x, y; // panel-relative bottom-left corner
    int w, h;   // panel units; the stall lamp's two rows stretch their regions sideways
    GaPlacement placement;
    GaGroup group;
    bool (*isShown)();
};

constexpr GaSprite gaSprites[] = {
    // region, x, y, w, h, placement, group, shown
    {regionGaAttitudeBall, 172, 184, 128, 100, pitchScroll, attitude, isAlways},
    {regionGaRollOverlay, 171, 168, 128, 128, atRest, attitude, isAlways},
    {regionGaBackground, 0, 0, 0, 0, panelSize, noGroup, isAlways},
    {regionGaAttitudeSymbol, 205, 202, 62, 30, atRest, noGroup, isAlways},
    {regionGaAttitudeBezel, 155, 150, 164, 158, atRest, noGroup, isAlways},
    {regionGaAirspeedFace, 15, 150, 140, 140, atRest, noGroup, isAlways},
    {regionGaAirspeedNeedle, 78, 219, 10, 63, atRest, airspeed, isAlways},
    {regionGaAltimeterFace, 320, 150, 142, 141, atRest, noGroup, isAlways},
    {regionBaroFont, 377, 197, 0, 0, baroDigits, noGroup, isAlways},
    {regionGaAltimeterShortHand, 386, 209, 10, 56, atRest, shortHand, isAlways},
    {regionGaAltimeterLongHand, 387, 205, 8, 67, atRest, longHand, isAlways},
    {regionGaTurnCoordinatorFace, 15, 10, 140, 140, atRest, noGroup, isAlways},
    {regionGaTurnSymbol, 43, 79, 81, 16, atRest, turn, isAlways},
    {regionGaSlipBallTube, 48, 50, 70, 17, atRest, noGroup, isAlways},
    {regionSlipBall, 77, 51, 13, 13, slipSlide, noGroup, isAlways},
    {regionGaHeadingFace, 165, 10, 140, 140, atRest, noGroup, isAlways},
    {regionCompassCard, 177, 28, 112, 112, atRest, card, isAlways},
    {regionGaHeadingBug, 228, 133, 10, 7, atRest, bug, isAlways},
    {regionGaHeadingOverlay, 176, 25, 114, 116, atRest, noGroup, isAlways},
    {regionGaVerticalSpeedFace, 320, 10, 140, 140, atRest, noGroup, isAlways},
    {regionGaVerticalSpeedNeedle, 383, 77, 10, 59, atRest, verticalSpeed, isAlways},
    {regionGaStallLampBase, 330, 288, 35, 22, atRest, noGroup, isAlways},
    {regionStallLampLit, 335, 293, 26, 13, atRest, noGroup, isStallLit},
    {regionGaParkingBrakeLampBase, 375, 295, 45, 14, atRest, noGroup, isAlways},
    {regionParkingBrakeLampLit, 378, 297, 41, 10, atRest, noGroup, isBrakeLit},
    {regionGaMarkerLampBase, 56, 290, 60, 21, atRest, noGroup, isAlways},
    {regionOuterMarkerLamp, 69, 297, 11, 9, atRest, noGroup, isOuterLit},
    {regionMiddleMarkerLamp, 80, 297, 11, 9, atRest, noGroup, isMiddleLit},
    {regionInnerMarkerLamp, 91, 297, 11, 9, atRest, noGroup, isInnerLit},
    {regionGearLampDown, 308, 127, 7, 7, atRest, noGroup, isGear1Down},
    {regionGearLampTransit, 308, 127, 7, 7, atRest, noGroup, isGear1Moving},
    {regionGearLampDown, 301, 111, 7, 7, atRest, noGroup, isGear2Down},
    {regionGearLampTransit, 301, 111, 7, 7, atRest, noGroup, isGear2Moving},
    {regionGearLampDown, 316, 111, 7, 7, atRest, noGroup, isGear3Down},
    {regionGearLampTransit, 316, 111, 7, 7, atRest, noGroup, isGear3Moving},
};

void drawGaSprite(const GaSprite& sprite) {
    switch (sprite.placement) {
    case atRest:
        drawRegion(sprite.region, sprite.x, sprite.y, sprite.w, sprite.h);
        break;
    case pitchScroll: {
        // The offset is added in texture coordinates, in single precision.
        const AtlasRegion& r = atlasRegions[sprite.region];
        const float offset = limitPitch(flightData.pitch) / 1024.0f;
        drawAtlasQuad(sprite.x, sprite.y, sprite.w, sprite.h, atlasUnit(r.s0),
                      atlasUnit(r.t0) + offset, atlasUnit(r.s1), atlasUnit(r.t1) + offset);
        break;
    }
    case slipSlide:
        drawRegion(sprite.region, sprite.x - 3.0f * flightData.slip, sprite.y, sprite.w, sprite.h);
        break;
    case panelSize:
        drawRegion(sprite.region, sprite.x, sprite.y, panelState.width, panelState.height);
        break;
    case baroDigits:
        drawBaroDigits(sprite.x, sprite.y);
        break;
    }
}

} // namespace

// ---- drawGaPanel --------------------------------------------------------------------------------

void drawGaPanel() {
    glPushMatrix();
    glScalef(panelState.scale, panelState.scale, 1.0f);
    applyInstrumentTint();
    bindAtlas();

    // Consecutive rows of one group share a single rotation; a group closes before the next row
    // outside it.
    GaGroup openGroup = noGroup;
    for (const GaSprite& sprite : gaSprites) {
        if (sprite.group != openGroup) {
            if (openGroup != noGroup) {
                endRotatedGroup();
            }
            openGroup = sprite.group;
            if (openGroup != noGroup) {
                const RotatedGroup& group = gaGroups[openGroup];
                beginRotatedGroup(group.pivotX, group.pivotY, group.computeTheta());
            }
        }
        if (sprite.isShown()) {
            drawGaSprite(sprite);
        }
    }
    if (openGroup != noGroup) {
        endRotatedGroup();
    }

    glPopMatrix();
}
