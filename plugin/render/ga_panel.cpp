// The GA panel: six round gauges, the annunciator lamps and the gear lamps, drawn from constant
// sprite rows in drawing order. Needles and cards turn in rotated groups; the attitude ball
// scrolls along t with pitch and the slip ball slides along x.
//
// Sections: limits and needle mappings · the frame · sprite rows · drawGaPanel
#include "plugin/render/ga_panel.h"

#include "plugin/base/flight_data.h"
#include "plugin/base/gl_api.h"
#include "plugin/base/panel_state.h"
#include "plugin/render/atlas_regions.h"
#include "plugin/render/primitives.h"
#include "plugin/render/sprite_rows.h"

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

// Three pointers read the altitude: the long hand the hundreds, the short hand the thousands
// and the thin pointer the ten-thousands, one turn per 100000 ft, where all three would stand at
// 0 again. Beyond either end of that turn they stop at the face's highest reading, the float just
// inside 100000 (99999.9921875), so that the altimeter never wraps round to read the ground; the
// striped flag (shown below 10000 ft) tells that from zero.
constexpr float highestAltimeterReading = 99999.9921875f;

float limitAltitudeFt(float altitudeFt) {
    if (altitudeFt > highestAltimeterReading) {
        return highestAltimeterReading;
    }
    if (altitudeFt < -highestAltimeterReading) {
        return -highestAltimeterReading;
    }
    return altitudeFt;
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

// 36 degrees per 10000 ft.
float computeTenThousandsAngle(float altitudeFt) {
    return altitudeFt / 10000.0f * 36.0f;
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
// up to 1000, then 40 per 1000. A climb and a descent would meet at 180 degrees, 3750 ft/min; the
// stop pin holds the needle 4 degrees short of it on either side (176 degrees, 3650 ft/min), so
// that a pegged climb and a pegged descent read apart.
constexpr float verticalSpeedStopAngle = 176.0f;

float computeVerticalSpeedAngle(float verticalSpeedFpm) {
    const float u = std::fabs(verticalSpeedFpm) / 1000.0f;
    float angle = u <= 1.0f ? 70.0f * u : 30.0f + 40.0f * u;
    if (angle > verticalSpeedStopAngle) {
        angle = verticalSpeedStopAngle;
    }
    return verticalSpeedFpm < 0.0f ? -angle : angle;
}

// ---- the frame --------------------------------------------------------------------------------
// Each group's angle, as handed to glRotatef: positive is counter-clockwise, so the clockwise
// needles turn by 360 minus their angle.

PanelFrame readGaFrame() {
    PanelFrame frame = {};
    float* angle = frame.groupAngle;
    angle[indexOf(Group::gaAttitude)] = flightData.roll;
    angle[indexOf(Group::gaAirspeed)] = 360.0f - computeAirspeedAngle(flightData.airspeedKts);
    const float altitudeFt = limitAltitudeFt(flightData.altitudeFt);
    angle[indexOf(Group::gaShortHand)] = 360.0f - computeThousandsAngle(altitudeFt);
    angle[indexOf(Group::gaLongHand)] = 360.0f - computeHundredsAngle(altitudeFt);
    angle[indexOf(Group::gaTenThousandsPointer)] = 360.0f - computeTenThousandsAngle(altitudeFt);
    angle[indexOf(Group::gaTurn)] = -limitTurnRate(flightData.turnRate);
    angle[indexOf(Group::gaCard)] = flightData.headingMag;
    angle[indexOf(Group::gaBug)] = flightData.headingMag - flightData.headingBug;
    angle[indexOf(Group::gaVerticalSpeed)] =
        90.0f - computeVerticalSpeedAngle(flightData.verticalSpeedFpm);
    // One atlas unit per degree, added in texture coordinates.
    frame.pitchOffset = limitPitch(flightData.pitch) / 1024.0f;
    frame.slip = flightData.slip; // no limit: beyond about 9.5 the ball leaves its tube
    decideConditions(frame);
    return frame;
}

// ---- sprite rows --------------------------------------------------------------------------------

using C = Condition;
using G = Group;
using M = Move;
using L = Light;

// In drawing order, a later sprite over an earlier one; the barometer digits come between the
// two tables. The stall lamp's two rows stretch their regions sideways. The lit lamps shine in
// their own light; their bases are instruments.
constexpr SpriteRow gaRowsToAltimeterFace[] = {
    // region, x, y, w, h, condition, group, move
    {regionGaAttitudeBall, 172, 184, 128, 100, C::always, G::gaAttitude, M::ballScroll},
    {regionGaRollOverlay, 171, 168, 128, 128, C::always, G::gaAttitude, M::none},
    {regionGaBackground, 0, 0, gaPanelSize.width, gaPanelSize.height, C::always, G::none, M::none},
    {regionGaAttitudeSymbol, 205, 202, 62, 30, C::always, G::none, M::none},
    {regionGaAttitudeBezel, 155, 150, 164, 158, C::always, G::none, M::none},
    {regionGaAirspeedFace, 15, 150, 140, 140, C::always, G::none, M::none},
    {regionGaAirspeedNeedle, 78, 219, 10, 63, C::always, G::gaAirspeed, M::none},
    {regionGaAltimeterFace, 320, 150, 142, 141, C::always, G::none, M::none},
};

constexpr SpriteRow gaRowsFromAltimeterHands[] = {
    // region, x, y, w, h, condition, group, move, light
    {regionGaAltimeterLowAltitudeFlag, 362, 221, 14, 8, C::belowTenThousandFeet, G::none, M::none},
    {regionGaAltimeterShortHand, 386, 209, 10, 56, C::always, G::gaShortHand, M::none},
    {regionGaAltimeterLongHand, 387, 205, 8, 67, C::always, G::gaLongHand, M::none},
    {regionGaAltimeterTenThousandsPointer, 386, 221, 10, 63, C::always, G::gaTenThousandsPointer,
     M::none},
    {regionGaTurnCoordinatorFace, 15, 10, 140, 140, C::always, G::none, M::none},
    {regionGaTurnSymbol, 43, 79, 81, 16, C::always, G::gaTurn, M::none},
    {regionGaSlipBallTube, 48, 50, 70, 17, C::always, G::none, M::none},
    {regionSlipBall, 77, 51, 13, 13, C::always, G::none, M::slipBall},
    {regionGaHeadingFace, 165, 10, 140, 140, C::always, G::none, M::none},
    {regionCompassCard, 177, 28, 112, 112, C::always, G::gaCard, M::none},
    {regionGaHeadingBug, 228, 133, 10, 7, C::always, G::gaBug, M::none},
    {regionGaHeadingOverlay, 176, 25, 114, 116, C::always, G::none, M::none},
    {regionGaVerticalSpeedFace, 320, 10, 140, 140, C::always, G::none, M::none},
    {regionGaVerticalSpeedNeedle, 383, 77, 10, 59, C::always, G::gaVerticalSpeed, M::none},
    {regionGaStallLampBase, 330, 288, 35, 22, C::always, G::none, M::none},
    {regionStallLampLit, 335, 293, 26, 13, C::stallLit, G::none, M::none, L::lamp},
    {regionGaParkingBrakeLampBase, 375, 295, 45, 14, C::always, G::none, M::none},
    {regionParkingBrakeLampLit, 378, 297, 41, 10, C::parkingBrakeNotZero, G::none, M::none,
     L::lamp},
    {regionGaMarkerLampBase, 56, 290, 60, 21, C::always, G::none, M::none},
    {regionOuterMarkerLamp, 69, 297, 11, 9, C::outerMarkerLit, G::none, M::none, L::lamp},
    {regionMiddleMarkerLamp, 80, 297, 11, 9, C::middleMarkerLit, G::none, M::none, L::lamp},
    {regionInnerMarkerLamp, 91, 297, 11, 9, C::innerMarkerLit, G::none, M::none, L::lamp},
    {regionGearLampDown, 308, 127, 7, 7, C::firstGearDown, G::none, M::none, L::lamp},
    {regionGearLampTransit, 308, 127, 7, 7, C::firstGearInTransit, G::none, M::none, L::lamp},
    {regionGearLampDown, 301, 111, 7, 7, C::secondGearDown, G::none, M::none, L::lamp},
    {regionGearLampTransit, 301, 111, 7, 7, C::secondGearInTransit, G::none, M::none, L::lamp},
    {regionGearLampDown, 316, 111, 7, 7, C::thirdGearDown, G::none, M::none, L::lamp},
    {regionGearLampTransit, 316, 111, 7, 7, C::thirdGearInTransit, G::none, M::none, L::lamp},
};

} // namespace

// ---- drawGaPanel --------------------------------------------------------------------------------

void drawGaPanel() {
    glPushMatrix();
    glScalef(panelState.scale, panelState.scale, 1.0f);
    const PanelFrame frame = readGaFrame();
    // One bind for the whole panel; the instruments in the tint, the lit lamps in their light.
    applyInstrumentTint(frame.night);
    bindAtlas();
    drawSpriteRows(gaRowsToAltimeterFace, frame);
    // Under the hands, which pass over them.
    drawBaroDigits(377.0f, 197.0f);
    drawSpriteRows(gaRowsFromAltimeterHands, frame);
    glPopMatrix();
}
