// The Glass panel: attitude display, speed bands, tapes and counters, vertical-speed needle, HSI,
// slip ball, glideslope pointer, DME readout and lamps, drawn in one pass over a 378 x 182 panel.
//
// Sections: frame inputs · sprite rows · drawing the rows · drawGlassPanel
#include "render/glass_panel.h"

#include "base/gl_api.h"
#include "base/truncate.h"
#include "panel/panel_state.h"
#include "render/atlas_regions.h"
#include "render/glass_tapes.h"
#include "render/primitives.h"
#include "render/speed_bands.h"
#include "shell/flight_data.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// ---- frame inputs -------------------------------------------------------------------------------

// The values this frame draws after their limits; FlightData itself is left as sampled.
struct GlassFrame {
    float pitch;         // -40 to 40 degrees
    float directorPitch; // -10 to 10 degrees
    float slip;          // -4.5 to 4.5
    float needleAngle;   // vertical-speed needle, degrees, counter-clockwise
};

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
    // Each angle is formed in double from the single-precision difference, then stored as float.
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

GlassFrame readGlassFrame() {
    return {
        .pitch = limitTo(flightData.pitch, -40.0f, 40.0f),
        .directorPitch = limitTo(flightData.fdPitch, -10.0f, 10.0f),
        .slip = limitTo(flightData.slip, -4.5f, 4.5f),
        .needleAngle = verticalSpeedNeedleAngle(flightData.verticalSpeedFpm),
    };
}

// ---- sprite rows --------------------------------------------------------------------------------

enum class Condition {
    always,
    directorShown,
    directorOff,
    parkingBrakeSet,
    stallWarning,
    outerMarker,
    middleMarker,
    innerMarker,
    firstGear,
    secondGear,
    thirdGear,
};

// Rows of one group turn together about its pivot, inside one push.
enum class Group { none, attitude, flightDirector, verticalSpeed, compassCard, course, marker };

// What moves a row away from its listed place, or picks its size or region.
enum class Move {
    none,
    pitchScroll,   // the window slides along t, 1.6 atlas units per degree
    directorPitch, // y + fdPitch
    deviationBar,  // x + 10 per dot
    slipBall,      // x - 3 per unit of slip
    glideslope,    // y - 20 per dot
    wholePanel,    // drawn at the panel's width x height
    gearLamp,      // the down or the in-transit region
};

struct GlassSprite {
    AtlasRegionId region;
    float x, y;
    int w, h;
    Condition condition;
    Group group;
    Move move;
};

enum GlassRow {
    rowPitchLadder,
    rowRollPointer,
    rowDirectorBar,
    rowSymbolWithDirector,
    rowSymbolWide,
    rowVerticalSpeedScale,
    rowVerticalSpeedNeedle,
    rowFace,
    rowAirspeedBox,
    rowAltitudeBox,
    rowCompassCard,
    rowCourseNeedle,
    rowDeviationScale,
    rowDeviationBar,
    rowCourseMarker,
    rowHsiSymbol,
    rowHeadingBox,
    rowSlipBall,
    rowParkingBrakeLamp,
    rowStallLamp,
    rowOuterMarkerLamp,
    rowMiddleMarkerLamp,
    rowInnerMarkerLamp,
    rowGlideslopePointer,
    rowFirstGearLamp,
    rowSecondGearLamp,
    rowThirdGearLamp,
    glassRowCount
};

using C = Condition;
using G = Group;
using M = Move;

// In drawing order; panel units relative to the panel origin. The stall lamp stretches its
// 22-unit region to 26; every other row shows its region at one atlas unit per panel unit.
constexpr GlassSprite glassSprites[glassRowCount] = {
    // region, x, y, w, h, condition, group, move
    {regionGlassPitchLadder, 175.0f, 30.0f, 128, 130, C::always, G::attitude, M::pitchScroll},
    {regionGlassRollPointer, 235.0f, 154.0f, 9, 7, C::always, G::attitude, M::none},
    {regionGlassFlightDirectorBar, 207.0f, 87.0f, 64, 10, C::directorShown, G::flightDirector,
     M::directorPitch},
    {regionGlassSymbolWithDirector, 217.5f, 87.0f, 43, 10, C::directorShown, G::none, M::none},
    {regionGlassSymbolWide, 202.0f, 87.0f, 74, 10, C::directorOff, G::none, M::none},
    {regionGlassVerticalSpeedScale, 351.0f, 46.0f, 16, 97, C::always, G::none, M::none},
    {regionGlassVerticalSpeedNeedle, 336.0f, 93.0f, 39, 3, C::always, G::verticalSpeed, M::none},
    {regionGlassFace, 0.0f, 0.0f, 378, 182, C::always, G::none, M::wholePanel},
    {regionGlassAirspeedBox, 145.0f, 81.0f, 27, 27, C::always, G::none, M::none},
    {regionGlassAltitudeBox, 307.0f, 79.0f, 41, 31, C::always, G::none, M::none},
    {regionCompassCard, 18.0f, 37.0f, 112, 112, C::always, G::compassCard, M::none},
    {regionGlassCourseNeedle, 69.0f, 40.5f, 10, 105, C::always, G::course, M::none},
    {regionGlassDeviationScale, 45.0f, 90.0f, 58, 6, C::always, G::course, M::none},
    {regionGlassDeviationBar, 73.0f, 66.0f, 2, 50, C::always, G::course, M::deviationBar},
    {regionGlassCourseMarker, 68.0f, 145.5f, 12, 7, C::always, G::marker, M::none},
    {regionGlassHsiSymbol, 65.0f, 83.5f, 18, 19, C::always, G::none, M::none},
    {regionGlassHeadingBox, 51.0f, 150.0f, 47, 14, C::always, G::none, M::none},
    {regionSlipBall, 232.5f, 12.5f, 13, 13, C::always, G::none, M::slipBall},
    {regionParkingBrakeLampLit, 297.0f, 161.0f, 41, 10, C::parkingBrakeSet, G::none, M::none},
    {regionStallLampLit, 340.0f, 158.0f, 26, 13, C::stallWarning, G::none, M::none},
    {regionOuterMarkerLamp, 144.0f, 161.0f, 11, 9, C::outerMarker, G::none, M::none},
    {regionMiddleMarkerLamp, 155.0f, 161.0f, 11, 9, C::middleMarker, G::none, M::none},
    {regionInnerMarkerLamp, 166.0f, 161.0f, 11, 9, C::innerMarker, G::none, M::none},
    {regionGlassGlideslopePointer, 295.0f, 91.5f, 6, 5, C::always, G::none, M::glideslope},
    {regionGearLampDown, 349.0f, 25.0f, 7, 7, C::firstGear, G::none, M::gearLamp},
    {regionGearLampDown, 342.0f, 15.0f, 7, 7, C::secondGear, G::none, M::gearLamp},
    {regionGearLampDown, 357.0f, 15.0f, 7, 7, C::thirdGear, G::none, M::gearLamp},
};

struct GroupPivot {
    double x, y;
};

// The attitude display turns about (239, 96), the director bar about (239, 88), the needle
// about its right end, the HSI about the card's centre.
constexpr GroupPivot groupPivots[] = {
    {0.0, 0.0},    // none
    {239.0, 96.0}, // attitude
    {239.0, 88.0}, // flightDirector
    {375.0, 93.0}, // verticalSpeed
    {74.0, 93.0},  // compassCard
    {74.0, 93.0},  // course
    {74.0, 93.0},  // marker
};
static_assert(sizeof(groupPivots) / sizeof(groupPivots[0]) == static_cast<int>(Group::marker) + 1);

float groupAngle(Group group, const GlassFrame& frame) {
    switch (group) {
    case Group::attitude:
        return flightData.roll;
    case Group::flightDirector:
        return -flightData.fdRoll;
    case Group::verticalSpeed:
        return frame.needleAngle;
    case Group::compassCard:
        return flightData.headingMag;
    case Group::course:
        return flightData.headingMag - flightData.nav1Obs;
    case Group::marker:
        return flightData.headingMag - flightData.nav1Course;
    case Group::none:
        break;
    }
    return 0.0f;
}

float gearValue(Condition condition) {
    return flightData.gearDeploy[static_cast<int>(condition) - static_cast<int>(C::firstGear)];
}

bool isShown(Condition condition) {
    switch (condition) {
    case Condition::always:
        return true;
    case Condition::directorShown:
        return flightData.fdMode != 0;
    case Condition::directorOff:
        return flightData.fdMode == 0;
    case Condition::parkingBrakeSet:
        return flightData.parkingBrake > 0.0f; // strictly: a negative ratio lights nothing
    case Condition::stallWarning:
        return flightData.stallWarning != 0;
    // At most one marker lamp: outer before middle before inner.
    case Condition::outerMarker:
        return flightData.outerMarker != 0;
    case Condition::middleMarker:
        return flightData.outerMarker == 0 && flightData.middleMarker != 0;
    case Condition::innerMarker:
        return flightData.outerMarker == 0 && flightData.middleMarker == 0 &&
               flightData.innerMarker != 0;
    case Condition::firstGear:
    case Condition::secondGear:
    case Condition::thirdGear:
        return gearValue(condition) != 0.0f;
    }
    return false;
}

// ---- drawing the rows ---------------------------------------------------------------------------

void drawSprite(const GlassSprite& sprite, const GlassFrame& frame) {
    const AtlasRegion* region = &atlasRegions[sprite.region];
    float x = sprite.x;
    float y = sprite.y;
    int w = sprite.w;
    int h = sprite.h;
    float t0 = atlasUnit(static_cast<float>(region->t0));
    float t1 = atlasUnit(static_cast<float>(region->t1));
    switch (sprite.move) {
    case Move::none:
        break;
    case Move::pitchScroll:
        // 1.6 atlas units per degree: 0.0015625f is 1.6 / 1024 in single precision. Nose-up
        // moves the window toward higher t, so the horizon moves down.
        t0 = frame.pitch * 0.0015625f + t0;
        t1 = t0 + atlasUnit(static_cast<float>(region->t1 - region->t0));
        break;
    case Move::directorPitch:
        y = y + frame.directorPitch;
        break;
    case Move::deviationBar:
        x = x + 10.0f * flightData.nav1Hdef;
        break;
    case Move::slipBall:
        x = x - 3.0f * frame.slip;
        break;
    case Move::glideslope:
        y = y - 20.0f * flightData.nav1Vdef;
        break;
    case Move::wholePanel:
        w = panelState.width;
        h = panelState.height;
        break;
    case Move::gearLamp:
        // Exactly 1 is down; any other non-zero value is in transit.
        if (gearValue(sprite.condition) != 1.0f) {
            region = &atlasRegions[regionGearLampTransit];
            t0 = atlasUnit(static_cast<float>(region->t0));
            t1 = atlasUnit(static_cast<float>(region->t1));
        }
        break;
    }
    drawAtlasQuad(x, y, w, h, atlasUnit(static_cast<float>(region->s0)), t0,
                  atlasUnit(static_cast<float>(region->s1)), t1);
}

// Rows first to last in order; consecutive rows of one group share one push.
void drawRows(GlassRow first, GlassRow last, const GlassFrame& frame) {
    Group open = Group::none;
    for (int row = first; row <= last; ++row) {
        const GlassSprite& sprite = glassSprites[row];
        if (!isShown(sprite.condition)) {
            continue;
        }
        if (sprite.group != open) {
            if (open != Group::none) {
                endRotatedGroup();
            }
            open = sprite.group;
            if (open != Group::none) {
                const GroupPivot& pivot = groupPivots[static_cast<int>(open)];
                beginRotatedGroup(pivot.x, pivot.y, groupAngle(open, frame));
            }
        }
        drawSprite(sprite, frame);
    }
    if (open != Group::none) {
        endRotatedGroup();
    }
}

} // namespace

// ---- drawGlassPanel -----------------------------------------------------------------------------

void drawGlassPanel() {
    glPushMatrix();
    glScalef(panelState.scale, panelState.scale, 1.0f);
    bindAtlas();
    const GlassFrame frame = readGlassFrame();

    // The attitude picture is larger than its box and is cut to 183..295 x 32..162.
    enablePanelScissor(183, 32, 112, 130);
    applyInstrumentTint();
    drawRows(rowPitchLadder, rowRollPointer, frame);
    glDisable(GL_SCISSOR_TEST);

    drawRows(rowDirectorBar, rowSymbolWide, frame);
    drawRows(rowVerticalSpeedScale, rowVerticalSpeedNeedle, frame);
    drawRows(rowFace, rowFace, frame);

    glDisable(GL_TEXTURE_2D);
    drawSpeedBands();
    drawSpeedTapeScale();
    drawAltitudeTapeScale();

    glEnable(GL_TEXTURE_2D);
    applyInstrumentTint();
    drawRows(rowAirspeedBox, rowHeadingBox, frame);

    std::snprintf(textBuffer, textBufferSize, "%03d", truncateToInt32(flightData.headingMag));
    drawMediumDigits(66.0f, 156.0f);

    drawRows(rowSlipBall, rowSlipBall, frame);
    drawAirspeedCounter();
    drawAltitudeCounter();
    drawRows(rowParkingBrakeLamp, rowGlideslopePointer, frame);

    if (flightData.nav1HasDme != 0) {
        // Eight blanks between distance and time; even FLT_MAX in both fits the buffer.
        std::snprintf(textBuffer, textBufferSize, "%3.1f        %4.2f",
                      unsignedNan(flightData.dmeDistanceNm), unsignedNan(flightData.dmeTimeMin));
        drawMediumDigits(48.0f, 15.0f);
    }

    drawRows(rowFirstGearLamp, rowThirdGearLamp, frame);
    glPopMatrix();
}
