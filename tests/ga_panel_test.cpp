// The GA panel as a pilot sees it: where each sprite lands, which part of the atlas it shows, how
// far each needle and card is turned and about which point, which lamps are lit.
#include "host/sim_host.h"
#include "tests/support/panel_fixture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace paneltest;
using simhost::DrawRecords;
using simhost::Quad;

namespace {

// Adds nothing to PanelTest; it gives the tests below a suite name of their own.
class GaPanelTest : public PanelTest {};

// One row of the expected frame: which part of the atlas is shown and where it lands. The position
// of a row in the table matters, because the frame is compared with it index by index.
struct PlacedSprite {
    // A reference, so a row names the region constant itself and must not outlive it.
    const region::Region& region;
    // Left edge, bottom edge, width and height in unscaled panel units, with y growing upwards.
    // The background {0, 0, 475, 320} thus has its lower left corner on the panel's origin.
    PlacedRect rect;
};

// Every sprite of a frame with all values at zero, in drawing order. The barometer shows "   0":
// one '0' in the fourth cell; at 0 ft the altimeter's striped flag shows.
const PlacedSprite panelAtRest[] = {
    {region::gaAttitudeBall, {172, 184, 128, 100}},
    {region::gaRollOverlay, {171, 168, 128, 128}},
    {region::gaBackground, {0, 0, 475, 320}},
    {region::gaAttitudeSymbol, {205, 202, 62, 30}},
    {region::gaAttitudeBezel, {155, 150, 164, 158}},
    {region::gaAirspeedFace, {15, 150, 140, 140}},
    {region::gaAirspeedNeedle, {78, 219, 10, 63}},
    {region::gaAltimeterFace, {320, 150, 142, 141}},
    {region::baroFontZero, {377 + 3 * 7, 197, 5, 7}},
    {region::gaAltimeterLowAltitudeFlag, {362, 221, 14, 8}},
    {region::gaAltimeterShortHand, {386, 209, 10, 56}},
    {region::gaAltimeterLongHand, {387, 205, 8, 67}},
    {region::gaAltimeterTenThousandsPointer, {386, 221, 10, 63}},
    {region::gaTurnCoordinatorFace, {15, 10, 140, 140}},
    {region::gaTurnSymbol, {43, 79, 81, 16}},
    {region::gaSlipBallTube, {48, 50, 70, 17}},
    {region::slipBall, {77, 51, 13, 13}},
    {region::gaHeadingFace, {165, 10, 140, 140}},
    {region::compassCard, {177, 28, 112, 112}},
    {region::gaHeadingBug, {228, 133, 10, 7}},
    {region::gaHeadingOverlay, {176, 25, 114, 116}},
    {region::gaVerticalSpeedFace, {320, 10, 140, 140}},
    {region::gaVerticalSpeedNeedle, {383, 77, 10, 59}},
    {region::gaStallLampBase, {330, 288, 35, 22}},
    {region::gaParkingBrakeLampBase, {375, 295, 45, 14}},
    {region::gaMarkerLampBase, {56, 290, 60, 21}},
};

// All four atlas edges must match exactly, with no tolerance. A sprite whose texture window moves
// stops matching: the attitude ball is its region at pitch 0, but not once pitch has scrolled it.
bool isRegion(const Quad& quad, const region::Region& r) {
    return quad.showsRegion(r.s0, r.t0, r.s1, r.t1);
}

// The baro font's glyphs stand side by side, 6 atlas units apart: '0' at s 26 to 31, '9' at s 80
// to 85, all at t 342 to 349.
bool isBaroGlyph(const Quad& quad) {
    // The t edges are exact but the s edges are just bounded by the strip, so a glyph shifted
    // sideways within it is still picked up here and then reported by readBarometer as off its
    // cell. Were it rejected here, it would look like a blank.
    return quad.t0 == 342 && quad.t1 == 349 && quad.s0 >= 26 && quad.s1 <= 85;
}

// The barometer window as text: one character per 7-unit cell from x 377, a blank where no glyph
// is drawn. Glyphs are recognised by their cell in the baro font's strip.
std::string readBarometer(const DrawRecords& frame) {
    // Cells that receive no glyph keep their blank, which is how leading blanks such as "  42"
    // come out without the panel drawing anything for them.
    std::string text(4, ' ');
    for (const Quad& quad : frame.quads) {
        if (!isBaroGlyph(quad)) {
            continue;
        }
        // The cell index in the strip is the digit: s 38 gives (38 - 26) / 6 = 2, and s 80 gives
        // 9. The division drops a remainder, so the check of s0 against 26 + 6 x digit is what
        // catches a glyph between two cells.
        const int digit = static_cast<int>(quad.s0 - 26) / 6;
        EXPECT_EQ(quad.s1 - quad.s0, 5.0);
        EXPECT_EQ(quad.s0, 26.0 + 6.0 * digit) << "glyph off its cell";
        const PlacedRect rect = placedRect(quad);
        EXPECT_EQ(rect.y, 197.0);
        EXPECT_EQ(rect.w, 5.0);
        EXPECT_EQ(rect.h, 7.0);
        // The cast comes first, then a whole-number division: x 398 gives 21 / 7 = cell 3. Up to 6
        // units left of the window also gives cell 0, since division rounds toward zero; the
        // comparison of x on the next line reports that case.
        const int cell = static_cast<int>(rect.x - 377.0) / 7;
        EXPECT_EQ(rect.x, 377.0 + 7.0 * cell);
        // Guards the write into the four-character string: a misplaced glyph fails the test
        // instead of writing out of bounds.
        if (cell >= 0 && cell < 4) {
            text[cell] = static_cast<char>('0' + digit);
        } else {
            ADD_FAILURE() << "a glyph outside the window at x " << rect.x;
        }
    }
    return text;
}

} // namespace

// Rectangles are compared as they stand before rotation. At 0 ft/min the vertical speed needle is
// turned by 90 degrees, yet its row is the upright 10 by 59 rectangle.
TEST_F(GaPanelTest, AtRestEverySpriteSitsInItsPlaceInDrawingOrder) {
    const DrawRecords frame = drawFrame();
    EXPECT_TRUE(frame.problems.empty());
    // Must stop the test on a mismatch, because the loop uses one index for both the frame and the
    // table.
    ASSERT_EQ(frame.quads.size(), std::size(panelAtRest));
    for (size_t i = 0; i < frame.quads.size(); ++i) {
        SCOPED_TRACE(panelAtRest[i].region.name);
        EXPECT_TRUE(isRegion(frame.quads[i], panelAtRest[i].region));
        EXPECT_EQ(placedRect(frame.quads[i]), panelAtRest[i].rect);
        EXPECT_TRUE(frame.quads[i].textured);
        EXPECT_EQ(frame.quads[i].texture, atlasTexture());
    }
}

// Works on the recorded calls rather than the sprites, so it also notices state changes that leave
// the picture the same, such as a second bind of the same texture.
TEST_F(GaPanelTest, OneScaleOneColourOneBindAndABalancedStack) {
    const DrawRecords frame = drawFrame();
    const std::vector<simhost::TraceCall>& calls = simhost::trace();
    // Names are copied in call order, so a position in this list is also the position of that call
    // in the trace. The scale check at the end relies on this.
    std::vector<std::string> names;
    for (const simhost::TraceCall& call : calls) {
        names.push_back(call.name);
    }
    const auto count = [&](const std::string& name) {
        return std::count(names.begin(), names.end(), name);
    };
    EXPECT_EQ(count("glScalef"), 1);
    EXPECT_EQ(count("glColor4f"), 1);
    EXPECT_EQ(count("XPLMBindTexture2d"), 1);
    // The nine are the ball with its roll overlay, the airspeed needle, the three altimeter
    // pointers, the turn symbol, the compass card, the heading bug and the vertical speed needle.
    // The ball and overlay share one rotation; a tenth would mean they had been split.
    EXPECT_EQ(count("glRotatef"), 9) << "nine rotated groups";
    EXPECT_EQ(frame.matrixDepth, 0);
    // The final depth alone would miss a pop below the starting level that a later push makes up
    // for; the lowest depth shows it.
    EXPECT_EQ(frame.lowestMatrixDepth, 0);
    // A rotated group opened inside another would reach level 3.
    EXPECT_EQ(deepestMatrixLevel(calls), 2) << "the scale, and one rotated group at a time";
    // The scale comes first, pushed before anything is drawn.
    const auto push = std::find(names.begin(), names.end(), "glPushMatrix");
    // The lines below read the call after this one, so the search must have found something.
    ASSERT_NE(push, names.end());
    EXPECT_EQ(*(push + 1), "glScalef");
    EXPECT_EQ(calls[push + 1 - names.begin()].arg(0), 1.0);
}

// Colours are compared exactly on each quad, so a single sprite drawn with another tint or opacity
// fails the case.
TEST_F(GaPanelTest, TintByDayAtNightAndWithOpacity) {
    struct Case {
        int cockpitLights;
        int transparencyPresses;
        float r, g, b, a;
    };
    // One press takes a tenth off the opacity. The subtraction is done in single precision because
    // the alpha values are compared without tolerance.
    const float afterOnePress = 1.0f - 0.1f;
    // Lights values 2 and -1 expect the same tint as 1: it is switched by non-zero, not scaled by
    // the value. Opacity changes alpha alone, by day and at night.
    const Case cases[] = {
        {0, 0, 1.0f, 1.0f, 1.0f, 1.0f},          {1, 0, 0.7f, 0.35f, 0.4f, 1.0f},
        {2, 0, 0.7f, 0.35f, 0.4f, 1.0f},         {-1, 0, 0.7f, 0.35f, 0.4f, 1.0f},
        {0, 1, 1.0f, 1.0f, 1.0f, afterOnePress}, {1, 1, 0.7f, 0.35f, 0.4f, afterOnePress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "lights " << c.cockpitLights << ", presses " << c.transparencyPresses);
        // Starts each case from full opacity. Without the restart, the press of the fifth case
        // would add to that of the sixth, which also expects the opacity after one press.
        restartWithScreen(1024, 768);
        simhost::setInt(ref::cockpitLights, c.cockpitLights);
        for (int i = 0; i < c.transparencyPresses; ++i) {
            press(command::transparency);
        }
        const DrawRecords frame = drawFrame();
        // With no quads the loop below would check nothing and the case would pass.
        ASSERT_FALSE(frame.quads.empty());
        for (const Quad& quad : frame.quads) {
            ASSERT_EQ(quad.colour.r, c.r);
            ASSERT_EQ(quad.colour.g, c.g);
            ASSERT_EQ(quad.colour.b, c.b);
            ASSERT_EQ(quad.colour.a, c.a);
        }
    }
}

// A lit lamp shines from inside: by day in white, at night in an even grey of 0.7, never in the
// red night tint, which would turn green and red lamps alike; its base and every instrument keep
// the tint.
TEST_F(GaPanelTest, LitLampsKeepTheirHueAtNight) {
    // The lamps that the values below light together. One marker is enough, since the outer one
    // keeps the middle and inner ones dark.
    const region::Region* lamps[] = {&region::stallLampLit, &region::parkingBrakeLampLit,
                                     &region::outerMarkerLamp, &region::gearLampDown,
                                     &region::gearLampTransit};
    for (const int lights : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "lights " << lights);
        simhost::setInt(ref::cockpitLights, lights);
        simhost::setInt(ref::stallWarning, 1);
        simhost::setFloat(ref::parkingBrake, 1);
        simhost::setInt(ref::outerMarker, 1);
        // Gear 0 at 1 lights a down lamp, gear 1 at 0.5 a transit lamp, and gear 2 at 0 none, so
        // both kinds of gear lamp appear once.
        std::vector<float> gear(10, 0.0f);
        gear[0] = 1;
        gear[1] = 0.5f;
        simhost::setFloatArray(ref::gearDeploy, gear);
        const DrawRecords frame = drawFrame();
        int lit = 0;
        for (const Quad& quad : frame.quads) {
            const bool lamp =
                std::any_of(std::begin(lamps), std::end(lamps),
                            [&](const region::Region* r) { return isRegion(quad, *r); });
            lit += lamp;
            const float level = lights ? 0.7f : 1.0f;
            // At night the red channel is 0.7 for lamps and for the rest alike; green and blue
            // tell them apart, 0.7 for a lamp against 0.35 and 0.4 under the tint.
            const simhost::Colour want = lamp     ? simhost::Colour{level, level, level, 1}
                                         : lights ? simhost::Colour{0.7f, 0.35f, 0.4f, 1}
                                                  : simhost::Colour{1, 1, 1, 1};
            EXPECT_EQ(quad.colour.r, want.r);
            EXPECT_EQ(quad.colour.g, want.g);
            EXPECT_EQ(quad.colour.b, want.b);
            EXPECT_EQ(quad.colour.a, want.a);
        }
        // Stall, parking brake, outer marker, one gear down and one in transit. Without this count
        // a lamp that was never drawn would escape the colour checks unnoticed.
        EXPECT_EQ(lit, 5);
    }
}

// The angle passed on is 360 minus the needle's clockwise angle, which runs in three straight
// pieces: 0.75 degrees per knot up to 40, 2.1875 up to 120, and 1.4375 above that, starting again
// from 211.
TEST_F(GaPanelTest, AirspeedNeedleSteps6DegreesAt120Knots) {
    struct Case {
        float kts;
        float theta;
    };
    // At 80 kt: 30 + 40 x 2.1875 = 117.5, so 242.5. At 120 the middle piece still applies and ends
    // at 205, so 155. At 160: 211 + 40 x 1.4375 = 268.5, so 91.5. From 205 kt the needle stays at
    // 333.1875; below zero it is not stopped, and -10 gives 367.5.
    const Case cases[] = {
        {-10, 367.5f},    {0, 360},     {40, 330},       {80, 242.5f},    {120, 155},
        {121, 147.5625f}, {160, 91.5f}, {205, 26.8125f}, {250, 26.8125f}, {1000, 26.8125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kts << " kt");
        simhost::setFloat(ref::airspeedKts, c.kts);
        const Quad needle = onlyQuadOf(drawFrame(), region::gaAirspeedNeedle);
        ASSERT_EQ(needle.rotations.size(), 1u);
        EXPECT_EQ(needle.rotationAngle(), c.theta);
        EXPECT_EQ(needle.rotations[0].pivot.x, 83.0);
        EXPECT_EQ(needle.rotations[0].pivot.y, 224.0);
    }
    // Just above 120 kt the needle is already past 211 degrees.
    simhost::setFloat(ref::airspeedKts, 120.0001f);
    const float theta = onlyQuadOf(drawFrame(), region::gaAirspeedNeedle).rotationAngle();
    // The two bounds are 149 and 148.999. The middle piece would give about 155 here, so this pins
    // the side of the step to which speeds just above 120 belong.
    EXPECT_LT(theta, 360.0f - 211.0f);
    EXPECT_GT(theta, 360.0f - 211.001f);
}

// Each hand turns by 360 minus its angle: h / 1000 x 36 and r / 100 x 36, every step in single
// precision, r being what lies above the whole thousands (below them when negative). The angles
// are exact: 2300 ft gives 277.20001220703125, and a 36 one float off gives 277.1999816894531.
TEST_F(GaPanelTest, AltimeterHandsTurn36DegreesPerThousandAndPerHundred) {
    struct Case {
        float feet;
        float shortTheta;
        float longTheta;
    };
    // Negative altitudes turn the hands backwards, with no wrapping: at -1500 ft the short hand
    // gets 360 + 54 = 414, and the long hand, left with -500 ft, gets 360 + 180 = 540. At 2500 ft
    // the long hand has 500 ft left, half a turn.
    const Case cases[] = {
        {-1500, 414, 540},
        {-250, 369, 450},
        {0, 360, 360},
        {999, 324.0360107421875f, 0.360015869140625f},
        {2300, 277.20001220703125f, 252},
        {2500, 270, 180},
        {9999, 0.0360107421875f, 0.360015869140625f},
        {9999.5f, 0.01800537109375f, 0.17999267578125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.feet << " ft");
        simhost::setFloat(ref::altitudeFt, c.feet);
        const DrawRecords frame = drawFrame();
        const Quad shortHand = onlyQuadOf(frame, region::gaAltimeterShortHand);
        const Quad longHand = onlyQuadOf(frame, region::gaAltimeterLongHand);
        ASSERT_EQ(shortHand.rotations.size(), 1u);
        ASSERT_EQ(longHand.rotations.size(), 1u);
        EXPECT_EQ(shortHand.rotationAngle(), c.shortTheta);
        EXPECT_EQ(longHand.rotationAngle(), c.longTheta);
        // Both hands share one pivot although their rectangles differ in width and height.
        for (const Quad* hand : {&shortHand, &longHand}) {
            EXPECT_EQ(hand->rotations[0].pivot.x, 391.0);
            EXPECT_EQ(hand->rotations[0].pivot.y, 225.0);
        }
    }
}

// The ten-thousands pointer turns by 360 minus h / 10000 x 36, in single precision, about the
// hands' pivot, drawn after both; the hands run on past 10000 ft. At 19990 ft the pointer stands
// at 71.964 degrees (just short of 2), the short hand at 359.64 (just short of 0, that is of
// 10), the long hand at 356.4 (990 ft).
TEST_F(GaPanelTest, TenThousandsPointerTurns36DegreesPer10000FeetOverTheRunningHands) {
    struct Case {
        float feet;
        float pointerTheta, shortTheta, longTheta;
    };
    // The short hand's angle goes below zero past 10000 ft instead of starting over: 15500 ft
    // gives 360 - 558 = -198. At 35000 ft the pointer has turned 126 degrees and the short hand
    // 1260, three and a half turns, so it points at 5.
    const Case cases[] = {
        {0, 360, 360, 360},
        {9999, 324.00360107421875f, 0.0360107421875f, 0.360015869140625f},
        {10000, 324, 0, 360},
        {10050, 323.82000732421875f, -1.800018310546875f, 342},
        {15500, 304.20001220703125f, -198, 180},
        {19990, 288.0360107421875f, -359.6400146484375f, 3.600006103515625f},
        {35000, 234, -900, 360},
        {-1500, 365.39999389648438f, 414, 540},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.feet << " ft");
        simhost::setFloat(ref::altitudeFt, c.feet);
        const DrawRecords frame = drawFrame();
        const Quad pointer = onlyQuadOf(frame, region::gaAltimeterTenThousandsPointer);
        ASSERT_EQ(pointer.rotations.size(), 1u);
        EXPECT_EQ(pointer.rotationAngle(), c.pointerTheta);
        EXPECT_EQ(pointer.rotations[0].pivot.x, 391.0);
        EXPECT_EQ(pointer.rotations[0].pivot.y, 225.0);
        EXPECT_EQ(onlyQuadOf(frame, region::gaAltimeterShortHand).rotationAngle(), c.shortTheta);
        EXPECT_EQ(onlyQuadOf(frame, region::gaAltimeterLongHand).rotationAngle(), c.longTheta);
        // A higher trace index means drawn later, hence on top.
        EXPECT_GT(pointer.traceIndex, onlyQuadOf(frame, region::gaAltimeterLongHand).traceIndex);
    }
}

// Beyond a whole turn of the pointer (100000 ft) all three would stand at 0 and read the ground:
// they stop at the highest reading, the float just below 100000 (99999.9921875 ft), and as far
// the other way. Only the striped flag, shown below 10000 ft, tells that top from zero.
TEST_F(GaPanelTest, AltimeterStopsAWholeTurnOfThePointerEitherWay) {
    struct Reading {
        float pointerTheta, shortTheta, longTheta;
        bool flag;
    };
    // One float below a full turn: the pointer's angle is 360 less 2 to the power -15, which is
    // the 3.05e-05 left over here.
    const Reading top = {3.0517578125e-05f, -3239.999755859375f, 0.0028076171875f, false};
    // The same angle added to 360 lies halfway between two floats, which are twice as far apart
    // above 512, and rounds to 720. The pointer's expected value is therefore whole while those of
    // the two hands are not.
    const Reading bottom = {720, 3959.999755859375f, 719.9971923828125f, true};
    // The first value of each sign is the limit itself; the larger ones and the infinities must
    // give exactly the same angles as that limit.
    for (const float feet : {99999.9921875f, 100000.0f, 123456.0f, 1e9f, INFINITY, -99999.9921875f,
                             -100000.0f, -1e9f, -INFINITY}) {
        SCOPED_TRACE(testing::Message() << feet << " ft");
        // Picks by sign, which works for the infinities too. A NaN would not compare greater than
        // zero and would be taken for the bottom reading.
        const Reading& c = feet > 0 ? top : bottom;
        simhost::setFloat(ref::altitudeFt, feet);
        const DrawRecords frame = drawFrame();
        EXPECT_EQ(onlyQuadOf(frame, region::gaAltimeterTenThousandsPointer).rotationAngle(),
                  c.pointerTheta);
        EXPECT_EQ(onlyQuadOf(frame, region::gaAltimeterShortHand).rotationAngle(), c.shortTheta);
        EXPECT_EQ(onlyQuadOf(frame, region::gaAltimeterLongHand).rotationAngle(), c.longTheta);
        EXPECT_EQ(quadsOf(frame, region::gaAltimeterLowAltitudeFlag).size(), c.flag ? 1u : 0u);
    }
}

// The striped flag shows below 10000 ft, negative altitudes too, between the face and the hands.
TEST_F(GaPanelTest, LowAltitudeFlagShowsBelow10000Feet) {
    struct Case {
        float feet;
        bool shown;
    };
    // 9999.999f is the last float below 10000, so it and 10000 pin the limit from both sides. NaN
    // fails the "below" comparison and shows no flag.
    for (const Case c : {Case{-1500, true}, Case{0, true}, Case{9999.999f, true},
                         Case{10000, false}, Case{15500, false}, Case{NAN, false}}) {
        SCOPED_TRACE(testing::Message() << c.feet << " ft");
        simhost::setFloat(ref::altitudeFt, c.feet);
        const DrawRecords frame = drawFrame();
        const std::vector<Quad> flags = quadsOf(frame, region::gaAltimeterLowAltitudeFlag);
        // Stops on a mismatch, because the checks below use the first element.
        ASSERT_EQ(flags.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(placedRect(flags[0]), (PlacedRect{362, 221, 14, 8}));
            EXPECT_TRUE(flags[0].rotations.empty());
            EXPECT_GT(flags[0].traceIndex, onlyQuadOf(frame, region::gaAltimeterFace).traceIndex);
            EXPECT_LT(flags[0].traceIndex,
                      onlyQuadOf(frame, region::gaAltimeterShortHand).traceIndex);
        }
    }
}

TEST_F(GaPanelTest, EachAltimeterHandTurnsInItsOwnGroup) {
    // 2300 ft: the short hand 82.8 degrees clockwise, the long hand 108.
    simhost::setFloat(ref::altitudeFt, 2300);
    // The matrix angle is the turn that all enclosing groups add up to, unlike the angle handed to
    // a single rotation, so it reveals nesting.
    const DrawRecords frame = drawFrame();
    const Quad shortHand = onlyQuadOf(frame, region::gaAltimeterShortHand);
    const Quad longHand = onlyQuadOf(frame, region::gaAltimeterLongHand);
    // The long hand's rotation replaces the short hand's; it is not added to it.
    EXPECT_NEAR(shortHand.matrixAngle, -82.8, 1e-4);
    // Nested in the short hand's group, the long hand would stand at -82.8 - 108 = -190.8.
    EXPECT_NEAR(longHand.matrixAngle, -108.0, 1e-4);
}

// The needle stops 4 degrees short of 3 o'clock on either side (176 degrees, from 3650 ft/min),
// where the stop pin stands, so a pegged climb and a pegged descent stay apart.
TEST_F(GaPanelTest, VerticalSpeedNeedlePointsLeftAtZeroAndStopsEitherSideOfThePin) {
    struct Case {
        float fpm;
        float theta;
    };
    // The angle is 90 minus the deflection in a climb and 90 plus it in a descent. The two slopes
    // meet at 1000 ft/min, where 70 x 1 = 30 + 40 x 1; at 2000, 30 + 80 = 110 gives -20. Pegged,
    // 90 + 176 = 266 and 90 - 176 = -86, the same as 274, leaves 8 degrees between the two ends.
    const Case cases[] = {
        {-6000, 266},
        {-5200, 266},
        {-3650, 266},
        {-3600, 264},
        {-2000, 200},
        {-1000, 160},
        {-500, 125},
        {0, 90},
        {500, 55},
        {1000, 20},
        {2000, -20},
        {3600, -84},
        {3650, -86},
        {3750, -86},
        {5200, -86},
        {1e9f, -86},
        // u = |fpm| / 1000 in single precision, then 70 x u or 30 + 40 x u, each step rounded
        {700, 41},
        {1005, 19.800003051757812f},
        {-1005, 160.1999969482422f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fpm << " ft/min");
        simhost::setFloat(ref::verticalSpeedFpm, c.fpm);
        const Quad needle = onlyQuadOf(drawFrame(), region::gaVerticalSpeedNeedle);
        ASSERT_EQ(needle.rotations.size(), 1u);
        EXPECT_EQ(needle.rotationAngle(), c.theta);
        EXPECT_EQ(needle.rotations[0].pivot.x, 387.0);
        EXPECT_EQ(needle.rotations[0].pivot.y, 82.0);
    }
}

TEST_F(GaPanelTest, TurnSymbolTurnsAgainstTheRateUpTo60Degrees) {
    struct Case {
        float rate;
        float theta;
    };
    // The angle is minus the rate, one degree per unit, held at 60 either way. Unlike the airspeed
    // needle and the altimeter hands, there is no 360 in it.
    const Case cases[] = {{0, 0}, {30, -30}, {60, -60}, {75, -60}, {-60, 60}, {-75, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turn rate " << c.rate);
        simhost::setFloat(ref::turnRate, c.rate);
        const Quad symbol = onlyQuadOf(drawFrame(), region::gaTurnSymbol);
        ASSERT_EQ(symbol.rotations.size(), 1u);
        EXPECT_EQ(symbol.rotationAngle(), c.theta);
        EXPECT_EQ(symbol.rotations[0].pivot.x, 82.0);
        EXPECT_EQ(symbol.rotations[0].pivot.y, 83.0);
    }
}

TEST_F(GaPanelTest, CompassCardAndBugTurnAboutTheCardCentreUnwrapped) {
    struct Case {
        float heading;
        float bug;
        float cardTheta;
        float bugTheta;
    };
    // The card turns by the heading itself and the bug by heading minus bug. Heading 400 with bug
    // -20 gives 420, and 359 with 1 gives 358 rather than -2. The picture would be the same
    // wrapped, but these are exact comparisons of the number passed on.
    const Case cases[] = {
        {90, 120, 90, -30}, {0, 0, 0, 0}, {400, -20, 400, 420}, {359, 1, 359, 358}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << ", bug " << c.bug);
        simhost::setFloat(ref::headingMag, c.heading);
        simhost::setFloat(ref::headingBug, c.bug);
        const DrawRecords frame = drawFrame();
        const Quad card = onlyQuadOf(frame, region::compassCard);
        const Quad bug = onlyQuadOf(frame, region::gaHeadingBug);
        ASSERT_EQ(card.rotations.size(), 1u);
        ASSERT_EQ(bug.rotations.size(), 1u);
        EXPECT_EQ(card.rotationAngle(), c.cardTheta);
        EXPECT_EQ(bug.rotationAngle(), c.bugTheta);
        // This is the middle of the card's rectangle: 177 + 112 / 2 = 233 and 28 + 112 / 2 = 84.
        // The bug must turn about it too, so that it runs along the card's rim.
        for (const Quad* quad : {&card, &bug}) {
            EXPECT_EQ(quad->rotations[0].pivot.x, 233.0);
            EXPECT_EQ(quad->rotations[0].pivot.y, 84.0);
        }
    }
}

// Roll is passed on with its own sign and unscaled. A common group keeps the two sprites from
// drifting apart in angle or pivot.
TEST_F(GaPanelTest, BallAndRollOverlayTurnTogetherWithRoll) {
    simhost::setFloat(ref::roll, 30.0f);
    const DrawRecords frame = drawFrame();
    const Quad ball = onlyQuadOf(frame, region::gaAttitudeBall);
    const Quad overlay = onlyQuadOf(frame, region::gaRollOverlay);
    for (const Quad* quad : {&ball, &overlay}) {
        ASSERT_EQ(quad->rotations.size(), 1u);
        EXPECT_EQ(quad->rotationAngle(), 30.0f);
        EXPECT_EQ(quad->rotations[0].pivot.x, 236.0);
        EXPECT_EQ(quad->rotations[0].pivot.y, 232.0);
    }
    // One group: no matrix call between the two sprites.
    const std::vector<simhost::TraceCall>& calls = simhost::trace();
    // The trace indices of the two quads are positions in the call list, so this walks just the
    // calls made between them.
    for (size_t i = ball.traceIndex; i < overlay.traceIndex; ++i) {
        EXPECT_NE(calls[i].name, "glPopMatrix");
        EXPECT_NE(calls[i].name, "glPushMatrix");
    }
    // The background is drawn unturned after them.
    EXPECT_TRUE(onlyQuadOf(frame, region::gaBackground).rotations.empty());
}

TEST_F(GaPanelTest, PitchScrollsTheBallOneAtlasUnitPerDegreeWithinLimits) {
    struct Case {
        float pitch;
        double t0;
        double t1;
    };
    // The window starts at 527 + pitch and keeps its height of 100: pitch 10 gives 537 to 637.
    // Pitch is held at 80 either way, so 95 gives the same 607 as 80.
    const Case cases[] = {
        {0, 527, 627},  {10, 537, 637},  {-10, 517, 617}, {80, 607, 707},
        {95, 607, 707}, {-80, 447, 547}, {-95, 447, 547},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        simhost::setFloat(ref::pitch, c.pitch);
        const DrawRecords frame = drawFrame();
        // Found by its place as the first quad drawn, because its texture window moves with pitch
        // and its region can no longer identify it.
        const Quad& ball = frame.quads.at(0);
        EXPECT_TRUE(ball.showsRegion(256, c.t0, 384, c.t1))
            << ball.s0 << " " << ball.t0 << " " << ball.s1 << " " << ball.t1;
        EXPECT_EQ(placedRect(ball), (PlacedRect{172, 184, 128, 100})) << "the quad stays in place";
    }
    // A fractional pitch is added in texture coordinates, in single precision: 0.3f / 1024 added
    // to 527 / 1024 rounds to 0.514941394329071 (527.2999877929688 atlas units), not 527.3.
    simhost::setFloat(ref::pitch, 0.3f);
    // A copy rather than a reference, so the quad does not depend on how long the frame's records
    // live.
    const Quad ball = drawFrame().quads.at(0);
    EXPECT_EQ(ball.t0, 527.2999877929688);
    EXPECT_EQ(ball.t1, 627.2999877929688);
}

TEST_F(GaPanelTest, SlipBallMovesThreeUnitsLeftPerUnitOfSlip) {
    struct Case {
        float slip;
        double x;
    };
    // The left edge is 77 - 3 x slip: slip -5 gives 92. It is not held inside the tube, which
    // spans x 48 to 118: slip 20 puts it at 17 and -20 at 137.
    const Case cases[] = {{0, 77}, {1, 74}, {-5, 92}, {20, 17}, {-20, 137}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slip " << c.slip);
        simhost::setFloat(ref::slip, c.slip);
        const Quad ball = onlyQuadOf(drawFrame(), region::slipBall);
        EXPECT_EQ(placedRect(ball), (PlacedRect{c.x, 51, 13, 13}));
        // The ball slides by its position alone and stays outside the turn symbol's rotated group.
        EXPECT_TRUE(ball.rotations.empty());
    }
}

// Any non-zero value lights a lamp, negative or fractional ones included. Among the markers the
// outer goes before the middle and the middle before the inner, whatever the size of their values.
TEST_F(GaPanelTest, LampsLightOnNonZeroAndOneMarkerAtATime) {
    struct Case {
        int stall;
        float brake;
        int outer, middle, inner;
        // Holds addresses of the region constants, and the search below compares addresses, so the
        // same constants must be used in both lists.
        std::vector<const region::Region*> lit;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, {}},
        {1, 0, 0, 0, 0, {&region::stallLampLit}},
        {-3, 0, 0, 0, 0, {&region::stallLampLit}},
        {0, 0.01f, 0, 0, 0, {&region::parkingBrakeLampLit}},
        {0, -0.1f, 0, 0, 0, {&region::parkingBrakeLampLit}},
        {0, 0, 1, 0, 0, {&region::outerMarkerLamp}},
        {0, 0, 1, 0, 1, {&region::outerMarkerLamp}},
        {0, 0, 1, 1, 1, {&region::outerMarkerLamp}},
        {0, 0, 0, 2, 1, {&region::middleMarkerLamp}},
        {0, 0, 0, 0, -1, {&region::innerMarkerLamp}},
        {1,
         1,
         0,
         1,
         0,
         {&region::stallLampLit, &region::parkingBrakeLampLit, &region::middleMarkerLamp}},
    };
    const region::Region* lamps[] = {&region::stallLampLit, &region::parkingBrakeLampLit,
                                     &region::outerMarkerLamp, &region::middleMarkerLamp,
                                     &region::innerMarkerLamp};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stall " << c.stall << ", brake " << c.brake
                                        << ", markers " << c.outer << c.middle << c.inner);
        // All five inputs are set for each case, so no lamp stays lit from the case before.
        simhost::setInt(ref::stallWarning, c.stall);
        simhost::setFloat(ref::parkingBrake, c.brake);
        simhost::setInt(ref::outerMarker, c.outer);
        simhost::setInt(ref::middleMarker, c.middle);
        simhost::setInt(ref::innerMarker, c.inner);
        const DrawRecords frame = drawFrame();
        for (const region::Region* lamp : lamps) {
            const bool expectLit = std::find(c.lit.begin(), c.lit.end(), lamp) != c.lit.end();
            // An unlit lamp has no quad at all: it is left out, not drawn darker over its base.
            EXPECT_EQ(quadsOf(frame, *lamp).size(), expectLit ? 1u : 0u) << lamp->name;
        }
        // The bases are always there.
        EXPECT_EQ(quadsOf(frame, region::gaStallLampBase).size(), 1u);
        EXPECT_EQ(quadsOf(frame, region::gaParkingBrakeLampBase).size(), 1u);
        EXPECT_EQ(quadsOf(frame, region::gaMarkerLampBase).size(), 1u);
    }
}

TEST_F(GaPanelTest, LitLampsSitOverTheirBases) {
    simhost::setInt(ref::stallWarning, 1);
    simhost::setFloat(ref::parkingBrake, 1);
    const DrawRecords frame = drawFrame();
    const Quad stall = onlyQuadOf(frame, region::stallLampLit);
    const Quad brake = onlyQuadOf(frame, region::parkingBrakeLampLit);
    // The stall lamp stretches a 22-unit region over 26 panel units.
    EXPECT_EQ(placedRect(stall), (PlacedRect{335, 293, 26, 13}));
    // The lit part lies inside the base, which spans x 375 to 420 and y 295 to 309, and leaves its
    // rim visible.
    EXPECT_EQ(placedRect(brake), (PlacedRect{378, 297, 41, 10}));
    EXPECT_GT(stall.traceIndex, onlyQuadOf(frame, region::gaStallLampBase).traceIndex);
    EXPECT_GT(brake.traceIndex, onlyQuadOf(frame, region::gaParkingBrakeLampBase).traceIndex);

    // Three cells of width 11 side by side: 69, 80 and 91. Each lamp has its own place, although
    // no two are lit together.
    const PlacedRect markers[] = {{69, 297, 11, 9}, {80, 297, 11, 9}, {91, 297, 11, 9}};
    const char* refs[] = {ref::outerMarker, ref::middleMarker, ref::innerMarker};
    const region::Region* regions[] = {&region::outerMarkerLamp, &region::middleMarkerLamp,
                                       &region::innerMarkerLamp};
    for (int i = 0; i < 3; ++i) {
        // All three must be cleared before one is set. An outer marker left on from the first
        // round would keep the middle and inner lamps dark.
        simhost::setInt(ref::outerMarker, 0);
        simhost::setInt(ref::middleMarker, 0);
        simhost::setInt(ref::innerMarker, 0);
        simhost::setInt(refs[i], 1);
        const DrawRecords lit = drawFrame();
        EXPECT_EQ(placedRect(onlyQuadOf(lit, *regions[i])), markers[i]) << refs[i];
        EXPECT_GT(onlyQuadOf(lit, *regions[i]).traceIndex,
                  onlyQuadOf(lit, region::gaMarkerLampBase).traceIndex);
    }
}

TEST_F(GaPanelTest, GearLampsCompareExactly) {
    struct Case {
        float gear[3];
        // Per lamp: 0 none, 1 down, 2 in transit.
        int shown[3];
    };
    // Exactly 1 is down and exactly 0 shows nothing, -0.0 included since it equals 0. Anything
    // else is in transit, even outside 0 to 1: 0.999, 1.5 and -0.5 all count as moving.
    const Case cases[] = {
        {{1, 0.999f, 0}, {1, 2, 0}},      {{0, 0, 0}, {0, 0, 0}},
        {{1, 1, 1}, {1, 1, 1}},           {{1.5f, -0.5f, 1.0001f}, {2, 2, 2}},
        {{0.0001f, 1, -0.0f}, {2, 1, 0}},
    };
    // Indexed like the gear ratios: the first lamp sits above, the second and third below it to
    // the left and right.
    const PlacedRect places[3] = {{308, 127, 7, 7}, {301, 111, 7, 7}, {316, 111, 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "gear " << c.gear[0] << ", " << c.gear[1] << ", " << c.gear[2]);
        // The array has ten ratios; a case fills the first three and the rest stay at 0.
        std::vector<float> ratios(10, 0.0f);
        std::copy(std::begin(c.gear), std::end(c.gear), ratios.begin());
        simhost::setFloatArray(ref::gearDeploy, ratios);
        const DrawRecords frame = drawFrame();
        std::vector<PlacedRect> down, moving;
        for (const Quad& q : quadsOf(frame, region::gearLampDown)) {
            down.push_back(placedRect(q));
        }
        for (const Quad& q : quadsOf(frame, region::gearLampTransit)) {
            moving.push_back(placedRect(q));
        }
        // Built in gear order, so the comparison holds the number of lamps, their places and the
        // order in which they are listed.
        std::vector<PlacedRect> expectDown, expectMoving;
        for (int i = 0; i < 3; ++i) {
            if (c.shown[i] == 1) {
                expectDown.push_back(places[i]);
            } else if (c.shown[i] == 2) {
                expectMoving.push_back(places[i]);
            }
        }
        EXPECT_EQ(down, expectDown);
        EXPECT_EQ(moving, expectMoving);
    }
}

// The setting in hundredths, rounded to the nearest: 29.90, 29.97 and 0.42 are held just below
// themselves and still read as set.
TEST_F(GaPanelTest, BarometerShowsRoundedHundredthsRightAligned) {
    struct Case {
        float inHg;
        const char* shown;
    };
    // 29.9249 and 29.9251 lie on either side of the half between 2992 and 2993. Small settings are
    // padded with blanks, not zeros: 9.5 is 950 after one blank, and 0 still shows one digit.
    const Case cases[] = {
        {29.92f, "2992"},   {29.90f, "2990"},   {29.97f, "2997"}, {30.01f, "3001"}, {31.0f, "3100"},
        {29.9213f, "2992"}, // 1013.25 hPa
        {29.9249f, "2992"}, {29.9251f, "2993"}, {9.5f, " 950"},   {0.42f, "  42"},  {0.0f, "   0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inHg << " inHg");
        simhost::setFloat(ref::baroInHg, c.inHg);
        EXPECT_EQ(readBarometer(drawFrame()), c.shown);
    }
}

// Every setting a pilot can dial, typed or stepped by 0.01 from standard pressure, reads as set.
TEST_F(GaPanelTest, BarometerReadsEveryHundredthAsSet) {
    for (int hundredths = 2800; hundredths <= 3150; ++hundredths) {
        // Divided in double precision and then rounded once to a float, the same value as reading
        // the decimal directly.
        simhost::setFloat(ref::baroInHg, static_cast<float>(hundredths / 100.0));
        ASSERT_EQ(readBarometer(drawFrame()), std::to_string(hundredths)) << "typed";
    }
    // One loop serves both directions: 158 steps up to 31.50 and 192 down to 28.00.
    for (const float step : {0.01f, -0.01f}) {
        float setting = 29.92f;
        for (int hundredths = 2992; hundredths >= 2800 && hundredths <= 3150;
             hundredths += step > 0 ? 1 : -1) {
            simhost::setFloat(ref::baroInHg, setting);
            ASSERT_EQ(readBarometer(drawFrame()), std::to_string(hundredths)) << "stepped";
            // Rounding errors pile up in the setting while the whole-number count stays exact. The
            // reading must still match, which holds as long as the drift is under half a
            // hundredth.
            setting += step;
        }
    }
}

TEST_F(GaPanelTest, BarometerDigitsLieUnderTheHands) {
    simhost::setFloat(ref::baroInHg, 29.92f);
    const DrawRecords frame = drawFrame();
    // With no glyph in the frame this stays 0, which is not greater than the face's index, so the
    // test fails instead of passing on nothing.
    size_t lastGlyph = 0;
    for (const Quad& quad : frame.quads) {
        if (isBaroGlyph(quad)) {
            lastGlyph = std::max(lastGlyph, quad.traceIndex);
            // The digits must be drawn outside the hands' rotated groups, or they would turn with
            // altitude.
            EXPECT_TRUE(quad.rotations.empty());
        }
    }
    EXPECT_GT(lastGlyph, onlyQuadOf(frame, region::gaAltimeterFace).traceIndex);
    EXPECT_LT(lastGlyph, onlyQuadOf(frame, region::gaAltimeterShortHand).traceIndex);
}

TEST_F(GaPanelTest, AtScaleTwoTheWholePanelScalesAboutTheScreenOrigin) {
    // 1.0 -> 1.2 -> ... -> 2.0000002384: the top of the ladder.
    for (int i = 0; i < 5; ++i) {
        // Five steps of 0.2, added in single precision, which is why the scale ends a little above
        // 2.
        press(command::larger);
    }
    // Drag the panel's origin to (10, 20): the window's corner to pixel (21, 41).
    XPLMWindowID window = simhost::windows().at(0);
    // Read after the scale changes, since the drag must start from where the window now stands.
    const simhost::Geometry start = simhost::geometry(window);
    // Button down, drag, then release. The same offset of 5 from the corner is used throughout, so
    // the corner itself moves to (21, 41).
    simhost::sendMouse(window, start.left + 5, start.bottom + 5, 1);
    simhost::sendMouse(window, 21 + 5, 41 + 5, 2);
    simhost::sendMouse(window, 21 + 5, 41 + 5, 3);

    const DrawRecords frame = drawFrame();
    const Quad needle = onlyQuadOf(frame, region::gaAirspeedNeedle);
    ASSERT_EQ(needle.rotations.size(), 1u);
    // Pivots are in panel units before scaling, so they shift by the origin alone, exactly: 83 +
    // 10 and 224 + 20.
    EXPECT_EQ(needle.rotations[0].pivot.x, 93.0);
    EXPECT_EQ(needle.rotations[0].pivot.y, 244.0);
    // On the screen the shifted pivot is doubled: 93 x 2 = 186 and 244 x 2 = 488. The tolerance
    // absorbs the excess of the scale over 2.
    EXPECT_NEAR(needle.rotations[0].screenPivot.x, 186.0, 1e-3);
    EXPECT_NEAR(needle.rotations[0].screenPivot.y, 488.0, 1e-3);
    const Quad background = onlyQuadOf(frame, region::gaBackground);
    EXPECT_NEAR(background.left(), 20.0, 1e-3);
    // (10 + 475) x 2 = 970, and for the top edge (20 + 320) x 2 = 680: the origin is scaled along
    // with the size.
    EXPECT_NEAR(background.right(), 970.0, 1e-3);
    EXPECT_NEAR(background.bottom(), 40.0, 1e-3);
    EXPECT_NEAR(background.top(), 680.0, 1e-3);
}

// The simulator goes on drawing with the same matrix stack, so no value, however extreme, may
// leave a push without its pop.
TEST_F(GaPanelTest, EveryFrameLeavesTheMatrixStackAsFound) {
    const float extremes[] = {0.0f, 1e9f, -1e9f, INFINITY, -INFINITY, NAN};
    const char* floats[] = {ref::airspeedKts, ref::verticalSpeedFpm, ref::headingMag,
                            ref::altitudeFt,  ref::headingBug,       ref::pitch,
                            ref::roll,        ref::turnRate,         ref::slip,
                            ref::baroInHg};
    // Each round overwrites all ten values, so the frame sees the same extreme in every one of
    // these inputs at once.
    for (float value : extremes) {
        for (const char* name : floats) {
            simhost::setFloat(name, value);
        }
        const DrawRecords frame = drawFrame();
        SCOPED_TRACE(testing::Message() << "every value " << value);
        EXPECT_TRUE(frame.problems.empty());
        EXPECT_EQ(frame.matrixDepth, 0);
        EXPECT_EQ(frame.lowestMatrixDepth, 0);
        // The nesting must not change either: an extreme value may alter an angle, but not open a
        // further group.
        EXPECT_EQ(deepestMatrixLevel(simhost::trace()), 2);
    }
}
