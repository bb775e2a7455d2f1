// The Glass panel: attitude display, speed bands, tapes and counters, vertical-speed needle, HSI,
// slip ball, glideslope pointer, DME readout and lamps, drawn in one pass over the whole panel.
//
// Sections: limits and the needle angle · the frame · sprite rows · drawGlassPanel
#include "plugin/render/glass_panel.h"

#include "plugin/base/flight_data.h"
#include "plugin/base/format_decimal.h"
#include "plugin/base/gl_api.h"
#include "plugin/base/panel_state.h"
#include "plugin/base/truncate.h"
#include "plugin/render/atlas_regions.h"
#include "plugin/render/frame_state.h"
#include "plugin/render/glass_tapes.h"
#include "plugin/render/primitives.h"
#include "plugin/render/speed_bands.h"
#include "plugin/render/sprite_rows.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// ---- limits and the needle angle ----------------------------------------------------------------

// The C runtimes disagree on a NaN's sign ("-nan" or "nan"): every NaN prints unsigned, so that
// every build draws the same DME text.
double unsignedNan(float value) {
    return std::isnan(value) ? std::fabs(static_cast<double>(value)) : static_cast<double>(value);
}

float limitTo(float value, float low, float high) {
    if (value > high) {
        return high;
    }
    if (value < low) {
        return low;
    }
    return value;
}

// Thousands of feet per minute to degrees: steep near zero, then 17, 4 and 2 degrees per
// thousand. The printed scale ends at 6000 ft/min (69 degrees), where the needle stops.
float verticalSpeedNeedleAngle(float verticalSpeedFpm) {
    float m = std::fabs(verticalSpeedFpm / 1000.0f);
    if (m > 6.0f) {
        m = 6.0f;
    }
    // Each angle is formed in double, where the product and the sum are exact, and rounded once;
    // the difference m - 1, m - 2 or m - 4 is rounded to single precision first.
    float a;
    if (m <= 1.0f) {
        a = static_cast<float>(40.0 * static_cast<double>(m));
    } else if (m < 2.0f) {
        a = static_cast<float>(40.0 + 17.0 * static_cast<double>(m - 1.0f));
    } else if (m < 4.0f) {
        a = static_cast<float>(57.0 + 4.0 * static_cast<double>(m - 2.0f));
    } else {
        a = static_cast<float>(65.0 + 2.0 * static_cast<double>(m - 4.0f));
    }
    // A climb turns the needle clockwise, so its tip rises.
    return verticalSpeedFpm > 0.0f ? -a : a;
}

// ---- the frame --------------------------------------------------------------------------------

PanelFrame readGlassFrame() {
    PanelFrame frame = {};
    float* angle = frame.groupAngle;
    angle[indexOf(Group::glassAttitude)] = flightData.roll;
    angle[indexOf(Group::glassDirector)] = -flightData.fdRoll;
    angle[indexOf(Group::glassVerticalSpeed)] =
        verticalSpeedNeedleAngle(flightData.verticalSpeedFpm);
    angle[indexOf(Group::glassCard)] = flightData.headingMag;
    angle[indexOf(Group::glassCourse)] = flightData.headingMag - flightData.nav1Obs;
    angle[indexOf(Group::glassCourseMarker)] = flightData.headingMag - flightData.nav1Course;
    // 1.6 atlas units per degree: 0.0015625f is 1.6 / 1024 in single precision. Nose-up moves
    // the window toward higher t, so the horizon moves down.
    frame.pitchOffset = limitTo(flightData.pitch, -40.0f, 40.0f) * 0.0015625f;
    frame.directorPitch = limitTo(flightData.fdPitch, -10.0f, 10.0f);
    frame.slip = limitTo(flightData.slip, -4.5f, 4.5f);
    frame.nav1Hdef = flightData.nav1Hdef;
    frame.nav1Vdef = flightData.nav1Vdef;
    frame.airspeedKts = flightData.airspeedKts;
    frame.altitudeFt = flightData.altitudeFt;
    frame.vfe = flightData.vfe;
    frame.vno = flightData.vno;
    frame.vne = flightData.vne;
    frame.headingMag = flightData.headingMag;
    frame.dmeShown = flightData.nav1HasDme != 0;
    frame.dmeDistanceNm = flightData.dmeDistanceNm;
    frame.dmeTimeMin = flightData.dmeTimeMin;
    decideConditions(frame);
    return frame;
}

// ---- sprite rows --------------------------------------------------------------------------------

using C = Condition;
using G = Group;
using M = Move;
using L = Light;

// In drawing order, one table per step of the frame; panel units relative to the panel origin.
// The stall lamp stretches its 22-unit region to 26; every other row shows its region at one
// atlas unit per panel unit. The lit lamps shine in their own light.
constexpr SpriteRow attitudeRows[] = {
    // region, x, y, w, h, condition, group, move
    {regionGlassPitchLadder, 175.0f, 30.0f, 128, 130, C::always, G::glassAttitude, M::ladderScroll},
    {regionGlassRollPointer, 235.0f, 154.0f, 9, 7, C::always, G::glassAttitude, M::none},
};

constexpr SpriteRow directorRows[] = {
    {regionGlassFlightDirectorBar, 207.0f, 87.0f, 64, 10, C::directorShown, G::glassDirector,
     M::directorPitch},
    {regionGlassSymbolWithDirector, 217.5f, 87.0f, 43, 10, C::directorShown, G::none, M::none},
    {regionGlassSymbolWide, 202.0f, 87.0f, 74, 10, C::directorOff, G::none, M::none},
};

constexpr SpriteRow verticalSpeedRows[] = {
    {regionGlassVerticalSpeedScale, 351.0f, 46.0f, 16, 97, C::always, G::none, M::none},
    {regionGlassVerticalSpeedNeedle, 336.0f, 93.0f, 39, 3, C::always, G::glassVerticalSpeed,
     M::none},
};

// Over everything drawn so far, the whole panel.
constexpr SpriteRow faceRows[] = {
    {regionGlassFace, 0.0f, 0.0f, glassPanelSize.width, glassPanelSize.height, C::always, G::none,
     M::none},
};

constexpr SpriteRow readoutAndHsiRows[] = {
    {regionGlassAirspeedBox, 145.0f, 81.0f, 27, 27, C::always, G::none, M::none},
    {regionGlassAltitudeBox, 307.0f, 79.0f, 41, 31, C::always, G::none, M::none},
    {regionCompassCard, 18.0f, 37.0f, 112, 112, C::always, G::glassCard, M::none},
    {regionGlassCourseNeedle, 69.0f, 40.5f, 10, 105, C::always, G::glassCourse, M::none},
    {regionGlassDeviationScale, 45.0f, 90.0f, 58, 6, C::always, G::glassCourse, M::none},
    {regionGlassDeviationBar, 73.0f, 66.0f, 2, 50, C::always, G::glassCourse, M::deviationBar},
    {regionGlassCourseMarker, 68.0f, 145.5f, 12, 7, C::always, G::glassCourseMarker, M::none},
    {regionGlassHsiSymbol, 65.0f, 83.5f, 18, 19, C::always, G::none, M::none},
    {regionGlassHeadingBox, 51.0f, 150.0f, 47, 14, C::always, G::none, M::none},
};

constexpr SpriteRow slipBallRows[] = {
    {regionSlipBall, 232.5f, 12.5f, 13, 13, C::always, G::none, M::slipBall},
};

constexpr SpriteRow lampRows[] = {
    {regionParkingBrakeLampLit, 297.0f, 161.0f, 41, 10, C::parkingBrakeAboveZero, G::none, M::none,
     L::lamp},
    {regionStallLampLit, 340.0f, 158.0f, 26, 13, C::stallLit, G::none, M::none, L::lamp},
    {regionOuterMarkerLamp, 144.0f, 161.0f, 11, 9, C::outerMarkerLit, G::none, M::none, L::lamp},
    {regionMiddleMarkerLamp, 155.0f, 161.0f, 11, 9, C::middleMarkerLit, G::none, M::none, L::lamp},
    {regionInnerMarkerLamp, 166.0f, 161.0f, 11, 9, C::innerMarkerLit, G::none, M::none, L::lamp},
    {regionGlassGlideslopePointer, 295.0f, 91.5f, 6, 5, C::always, G::none, M::glideslope},
};

// Each lamp down or in transit, or not at all.
constexpr SpriteRow gearRows[] = {
    {regionGearLampDown, 349.0f, 25.0f, 7, 7, C::firstGearDown, G::none, M::none, L::lamp},
    {regionGearLampTransit, 349.0f, 25.0f, 7, 7, C::firstGearInTransit, G::none, M::none, L::lamp},
    {regionGearLampDown, 342.0f, 15.0f, 7, 7, C::secondGearDown, G::none, M::none, L::lamp},
    {regionGearLampTransit, 342.0f, 15.0f, 7, 7, C::secondGearInTransit, G::none, M::none, L::lamp},
    {regionGearLampDown, 357.0f, 15.0f, 7, 7, C::thirdGearDown, G::none, M::none, L::lamp},
    {regionGearLampTransit, 357.0f, 15.0f, 7, 7, C::thirdGearInTransit, G::none, M::none, L::lamp},
};

} // namespace

// ---- drawGlassPanel -----------------------------------------------------------------------------

void drawGlassPanel() {
    glPushMatrix();
    glScalef(panelState.scale, panelState.scale, 1.0f);
    bindAtlas();
    const PanelFrame frame = readGlassFrame();

    // The attitude picture is larger than its box and is cut to 183..295 x 32..162.
    enablePanelScissor(183, 32, 112, 130);
    applyInstrumentTint(frame.night);
    drawSpriteRows(attitudeRows, frame);
    disablePanelScissor();

    drawSpriteRows(directorRows, frame);
    drawSpriteRows(verticalSpeedRows, frame);
    drawSpriteRows(faceRows, frame);

    glDisable(GL_TEXTURE_2D);
    drawSpeedBands(frame);
    drawSpeedTapeScale(frame);
    drawAltitudeTapeScale(frame);

    glEnable(GL_TEXTURE_2D);
    applyInstrumentTint(frame.night);
    drawSpriteRows(readoutAndHsiRows, frame);

    formatDecimal(textBuffer, truncateToInt32(frame.headingMag), 3, '0'); // "%03d"
    drawMediumDigits(66.0f, 156.0f);

    drawSpriteRows(slipBallRows, frame);
    drawAirspeedCounter(frame);
    drawAltitudeCounter(frame);
    drawSpriteRows(lampRows, frame);

    if (frame.dmeShown) {
        // Eight blanks between distance and time; even FLT_MAX in both fits the buffer.
        std::snprintf(textBuffer, textBufferSize, "%3.1f        %4.2f",
                      unsignedNan(frame.dmeDistanceNm), unsignedNan(frame.dmeTimeMin));
        drawMediumDigits(48.0f, 15.0f);
    }

    drawSpriteRows(gearRows, frame);
    glPopMatrix();
}
