// The Glass panel's tapes and rolling counters, read back from the frames the module draws.
#include "tests/support/glass_frame.h"

#include <GL/gl.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

namespace {

using glasstest::airspeed;
using glasstest::altitude;
using glasstest::GlassFrame;
using simhost::DrawRecords;
using simhost::Quad;

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// ---- counters -----------------------------------------------------------------------------------

// A glyph window's t range, atlas units: the single-precision cell positions the counters form,
// compared exactly.
struct Cell {
    float t0, t1;
};
constexpr std::optional<Cell> absent;

// The counter quad at a panel x: digit strip (s 516 to 522) or the altitude drum (to 529).
const Quad* counterQuad(const DrawRecords& records, double left, double s1) {
    for (const Quad& quad : records.quads) {
        if (quad.textured && quad.s0 == 516 && quad.s1 == s1 && quad.left() == left) {
            return &quad;
        }
    }
    return nullptr;
}

void expectCell(const DrawRecords& records, double left, double s1, std::optional<Cell> expected,
                const char* what) {
    const Quad* quad = counterQuad(records, left, s1);
    if (!expected) {
        EXPECT_EQ(quad, nullptr) << what << " should not be drawn";
        return;
    }
    ASSERT_NE(quad, nullptr) << what << " missing";
    EXPECT_EQ(quad->t0, static_cast<double>(expected->t0)) << what;
    EXPECT_EQ(quad->t1, static_cast<double>(expected->t1)) << what;
}

struct AirspeedCase {
    float knots;
    std::optional<Cell> hundreds, tens, ones;
};
void PrintTo(const AirspeedCase& c, std::ostream* out) {
    *out << c.knots << " kt";
}

class AirspeedCounter : public GlassFrame, public ::testing::WithParamInterface<AirspeedCase> {};

TEST_P(AirspeedCounter, ShowsEachDigitsCellOfTheStrip) {
    const AirspeedCase& c = GetParam();
    set(airspeed, c.knots);
    const DrawRecords records = frame();
    expectCell(records, 148, 522, c.hundreds, "hundreds");
    expectCell(records, 155, 522, c.tens, "tens");
    expectCell(records, 162, 522, c.ones, "ones drum");
    if (const Quad* drum = counterQuad(records, 162, 522)) {
        EXPECT_EQ(drum->top() - drum->bottom(), 22);
        EXPECT_EQ(drum->bottom(), 83);
    }
}

constexpr Cell pegged999{506, 518};
constexpr Cell peggedDrum{501, 523};

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, AirspeedCounter,
    ::testing::Values(AirspeedCase{123.5f, Cell{410, 422}, Cell{422, 434}, Cell{435, 457}},
                      AirspeedCase{199.5f, Cell{416, 428}, Cell{512, 524}, Cell{507, 529}},
                      AirspeedCase{109.75f, Cell{410, 422}, Cell{407, 419}, Cell{510, 532}},
                      AirspeedCase{5.0f, absent, Cell{398, 410}, Cell{453, 475}},
                      // magnitudes: a negative airspeed reads as its size
                      AirspeedCase{-123.5f, Cell{410, 422}, Cell{422, 434}, Cell{435, 457}},
                      // the last knot before 1000 still rolls every digit
                      AirspeedCase{999.5f, Cell{512, 524}, Cell{512, 524}, Cell{507, 529}}));

// A higher digit rolls only while every digit below it shows 9: ones 8 leaves the tens still,
// tens 8 the hundreds.
INSTANTIATE_TEST_SUITE_P(
    Carries, AirspeedCounter,
    ::testing::Values(AirspeedCase{128.5f, Cell{410, 422}, Cell{422, 434}, Cell{495, 517}},
                      AirspeedCase{189.5f, Cell{410, 422}, Cell{500, 512}, Cell{507, 529}},
                      AirspeedCase{98.9f, absent, Cell{506, 518}, Cell{499.80002f, 521.80005f}},
                      AirspeedCase{9.9f, absent, Cell{408.8f, 420.8f}, Cell{511.8f, 533.8f}}));

// Just below 100 kt the hundreds digit rolls in as 1 with the tens and ones: 99.9 kt reads as
// the roll into 100, never "00". At 99 kt itself nothing rolls yet and the digit is absent.
INSTANTIATE_TEST_SUITE_P(
    RollIntoAHundred, AirspeedCounter,
    ::testing::Values(AirspeedCase{99.0f, absent, Cell{506, 518}, Cell{501, 523}},
                      AirspeedCase{99.5f, Cell{404, 416}, Cell{512, 524}, Cell{507, 529}},
                      AirspeedCase{99.9f, Cell{408.80002f, 420.80002f},
                                   Cell{516.80005f, 528.80005f}, Cell{511.80005f, 533.80005f}},
                      AirspeedCase{99.97f, Cell{409.64f, 421.64f}, Cell{517.64f, 529.64f},
                                   Cell{512.64f, 534.64f}}));

// From 1000 kt the three digits stop at 999; with no reading at all the box stays blank.
INSTANTIATE_TEST_SUITE_P(BeyondThreeDigits, AirspeedCounter,
                         ::testing::Values(AirspeedCase{1000.0f, pegged999, pegged999, peggedDrum},
                                           AirspeedCase{4321.5f, pegged999, pegged999, peggedDrum},
                                           AirspeedCase{-FLT_MAX, pegged999, pegged999, peggedDrum},
                                           AirspeedCase{inf, pegged999, pegged999, peggedDrum},
                                           AirspeedCase{nan, absent, absent, absent}));

struct AltitudeCase {
    float feet;
    std::optional<Cell> tenThousands, thousands, hundreds, drum;
};
void PrintTo(const AltitudeCase& c, std::ostream* out) {
    *out << c.feet << " ft";
}

class AltitudeCounter : public GlassFrame, public ::testing::WithParamInterface<AltitudeCase> {};

TEST_P(AltitudeCounter, ShowsEachDigitsCellOfTheStrip) {
    const AltitudeCase& c = GetParam();
    set(altitude, c.feet);
    const DrawRecords records = frame();
    expectCell(records, 312, 522, c.tenThousands, "ten-thousands");
    expectCell(records, 319, 522, c.thousands, "thousands");
    expectCell(records, 326, 522, c.hundreds, "hundreds");
    expectCell(records, 333, 529, c.drum, "tens-of-feet drum");
}

// The drum moves 1.2f atlas units per foot (1.2000000476837158): 99 ft puts it at 516.8f.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, AltitudeCounter,
    ::testing::Values(
        AltitudeCase{12345, Cell{410, 422}, Cell{422, 434}, Cell{434, 446}, Cell{447, 469}},
        AltitudeCase{19995, Cell{416, 428}, Cell{512, 524}, Cell{512, 524}, Cell{507, 529}},
        AltitudeCase{1290, absent, Cell{410, 422}, Cell{422, 434}, Cell{501, 523}},
        AltitudeCase{1291, absent, Cell{410, 422}, Cell{423.2f, 435.2f}, Cell{502.2f, 524.2f}},
        AltitudeCase{1999, absent, Cell{420.8f, 432.8f}, Cell{516.8f, 528.8f},
                     Cell{511.8f, 533.8f}},
        AltitudeCase{50, absent, absent, Cell{398, 410}, Cell{453, 475}},
        AltitudeCase{-150, absent, absent, Cell{410, 422}, Cell{453, 475}},
        AltitudeCase{10000, Cell{410, 422}, Cell{398, 410}, Cell{398, 410}, Cell{393, 415}},
        AltitudeCase{99995, Cell{512, 524}, Cell{512, 524}, Cell{512, 524}, Cell{507, 529}}));

// A higher digit rolls only while the hundreds (and for the ten-thousands the thousands too)
// show 9 and the feet are past 90: hundreds 8 leaves the thousands still, thousands 8 the
// ten-thousands.
INSTANTIATE_TEST_SUITE_P(Carries, AltitudeCounter,
                         ::testing::Values(AltitudeCase{1891, absent, Cell{410, 422},
                                                        Cell{495.2f, 507.2f}, Cell{502.2f, 524.2f}},
                                           AltitudeCase{18991, Cell{410, 422}, Cell{495.2f, 507.2f},
                                                        Cell{507.2f, 519.2f}, Cell{502.2f, 524.2f}},
                                           AltitudeCase{990, absent, absent, Cell{506, 518},
                                                        Cell{501, 523}}));

// Just below 1,000 and 10,000 ft the new leading digit rolls in as 1 with the digits below it:
// 999.5 ft reads as the roll into 1,000, never "000".
INSTANTIATE_TEST_SUITE_P(RollIntoANewDigit, AltitudeCounter,
                         ::testing::Values(AltitudeCase{991, absent, Cell{399.2f, 411.2f},
                                                        Cell{507.2f, 519.2f}, Cell{502.2f, 524.2f}},
                                           AltitudeCase{999.5f, absent, Cell{408.8f, 420.8f},
                                                        Cell{516.8f, 528.8f}, Cell{511.8f, 533.8f}},
                                           AltitudeCase{9991, Cell{399.2f, 411.2f},
                                                        Cell{507.2f, 519.2f}, Cell{507.2f, 519.2f},
                                                        Cell{502.2f, 524.2f}},
                                           AltitudeCase{9995, Cell{404, 416}, Cell{512, 524},
                                                        Cell{512, 524}, Cell{507, 529}}));

// From 100,000 ft the counter stops at 99,990 ft; with no reading the box stays blank.
INSTANTIATE_TEST_SUITE_P(
    BeyondFiveDigits, AltitudeCounter,
    ::testing::Values(AltitudeCase{100000, pegged999, pegged999, pegged999, peggedDrum},
                      AltitudeCase{-1e9f, pegged999, pegged999, pegged999, peggedDrum},
                      AltitudeCase{inf, pegged999, pegged999, pegged999, peggedDrum},
                      AltitudeCase{nan, absent, absent, absent, absent}));

// ---- tape scales --------------------------------------------------------------------------------

struct Label {
    double y; // the tick's height; the label's glyphs stand 3 lower, on a whole pixel
    std::string text;
};

struct Tape {
    const char* dataref;
    double labelFrom, labelTo; // label cells, panel x
    double majorLeft, majorRight, minorLeft, minorRight;
};

// Label cells reach as far right as a ten-digit label needs.
constexpr Tape speedTape = {airspeed, 157, 309, 170, 175, 172, 175};
constexpr Tape altitudeTape = {altitude, 309, 400, 302, 307, 302, 305};

std::vector<double> tickHeights(const DrawRecords& records, double left, double right) {
    std::vector<double> heights;
    for (const simhost::Segment& line : records.lines) {
        const double x0 = std::min(line.vertices[0].x, line.vertices[1].x);
        const double x1 = std::max(line.vertices[0].x, line.vertices[1].x);
        if (x0 == left && x1 == right) {
            EXPECT_EQ(line.vertices[0].y, line.vertices[1].y);
            heights.push_back(line.vertices[0].y);
        }
    }
    return heights;
}

struct TapeCase {
    const Tape* tape;
    float value;
    std::vector<Label> labels;
    std::vector<double> minorTicks;
    double tolerance;
    std::vector<double> majorTicks = {}; // when empty: one under each label
};
void PrintTo(const TapeCase& c, std::ostream* out) {
    *out << (c.tape == &speedTape ? "speed tape at " : "altitude tape at ") << c.value;
}

class TapeScale : public GlassFrame, public ::testing::WithParamInterface<TapeCase> {};

TEST_P(TapeScale, DrawsTicksAndLabelsAtTheirHeights) {
    const TapeCase& c = GetParam();
    set(c.tape->dataref, c.value);
    const DrawRecords records = frame();

    const std::vector<glasstest::TextLine> lines =
        glasstest::readTextLines(records, glasstest::smallFont, c.tape->labelFrom, c.tape->labelTo);
    ASSERT_EQ(lines.size(), c.labels.size());
    // The ticks scroll smoothly; the labels' figures stand on the whole pixel nearest 3 units
    // below their tick, at scale 1 with the origin on a whole pixel the nearest whole unit.
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, c.labels[i].text) << "label " << i;
        EXPECT_NEAR(lines[i].y, std::round(c.labels[i].y - 3), c.tolerance) << c.labels[i].text;
    }

    std::vector<double> expectedMajors = c.majorTicks;
    if (expectedMajors.empty()) {
        for (const Label& label : c.labels) {
            expectedMajors.push_back(label.y);
        }
    }
    const std::vector<double> majors = tickHeights(records, c.tape->majorLeft, c.tape->majorRight);
    ASSERT_EQ(majors.size(), expectedMajors.size());
    for (size_t i = 0; i < majors.size(); ++i) {
        EXPECT_NEAR(majors[i], expectedMajors[i], c.tolerance) << "major tick " << i;
    }
    const std::vector<double> minors = tickHeights(records, c.tape->minorLeft, c.tape->minorRight);
    ASSERT_EQ(minors.size(), c.minorTicks.size());
    for (size_t i = 0; i < minors.size(); ++i) {
        EXPECT_NEAR(minors[i], c.minorTicks[i], c.tolerance) << "minor tick " << i;
    }
}

std::vector<Label> labelsEvery(double firstY, double step, std::vector<std::string> texts) {
    std::vector<Label> labels;
    for (size_t i = 0; i < texts.size(); ++i) {
        labels.push_back({firstY + step * static_cast<double>(i), texts[i]});
    }
    return labels;
}

// Heights given as the single-precision values the tape forms, compared exactly.
std::vector<Label> labelsAt(std::vector<float> heights, std::vector<std::string> texts) {
    std::vector<Label> labels;
    for (size_t i = 0; i < texts.size(); ++i) {
        labels.push_back({static_cast<double>(heights.at(i)), texts[i]});
    }
    return labels;
}

std::vector<double> heightsAt(std::vector<float> heights) {
    return {heights.begin(), heights.end()};
}

std::vector<double> heightsEvery(double firstY, double step, int count) {
    std::vector<double> heights;
    for (int i = 0; i < count; ++i) {
        heights.push_back(firstY + step * i);
    }
    return heights;
}

INSTANTIATE_TEST_SUITE_P(
    SpeedTape, TapeScale,
    ::testing::Values(
        // 123.5 kt on the centre line: labels 70 to 170 from 14.75, the loop ending at 179.75.
        TapeCase{&speedTape, 123.5f,
                 labelsEvery(14.75, 15,
                             {" 70", " 80", " 90", "100", "110", "120", "130", "140", "150", "160",
                              "170"}),
                 heightsEvery(22.25, 15, 11), 0.0},
        // Below zero nothing is labelled: 0 first, at 65; the last minor tick at 177.5.
        TapeCase{&speedTape, 20.0f,
                 labelsEvery(65, 15, {"  0", " 10", " 20", " 30", " 40", " 50", " 60", " 70"}),
                 heightsEvery(72.5, 15, 8), 0.0},
        TapeCase{&speedTape, 0.0f, labelsEvery(95, 15, {"  0", " 10", " 20", " 30", " 40", " 50"}),
                 heightsEvery(102.5, 15, 6), 0.0},
        // 126 kt: the last major tick falls on 176, still below the loop's bound of 177, so the
        // label 180 is drawn there (above the scissor box, which hides it) with its minor tick.
        TapeCase{&speedTape, 126.0f,
                 labelsEvery(11, 15,
                             {" 70", " 80", " 90", "100", "110", "120", "130", "140", "150", "160",
                              "170", "180"}),
                 heightsEvery(18.5, 15, 12), 0.0}));

INSTANTIATE_TEST_SUITE_P(
    AltitudeTape, TapeScale,
    ::testing::Values(
        // Each height in single precision: 95 - 0.2f x (A - n), less 400 x 0.2f, then
        // 50 x 0.2f (10.000000149011612, formed in double) at a time, rounded at every step.
        TapeCase{&altitudeTape, 1234.0f,
                 labelsAt({8.199996f, 28.199997f, 48.199997f, 68.2f, 88.2f, 108.2f, 128.2f, 148.2f,
                           168.2f},
                          {"800", "900", "1000", "1100", "1200", "1300", "1400", "1500", "1600"}),
                 heightsAt({18.199997f, 38.199997f, 58.199997f, 78.2f, 98.2f, 118.2f, 138.2f,
                            158.2f, 178.2f}),
                 0.0},
        // Off the whole foot every step's rounding shows: a half step of a single-precision 10
        // would put the top three labels one float lower.
        TapeCase{&altitudeTape, 1200.03f,
                 labelsAt({14.993995f, 34.993996f, 54.993996f, 74.993996f, 94.993996f, 114.993996f,
                           134.994f, 154.994f, 174.994f},
                          {"800", "900", "1000", "1100", "1200", "1300", "1400", "1500", "1600"}),
                 heightsAt({24.993996f, 44.993996f, 64.993996f, 84.993996f, 104.993996f,
                            124.993996f, 144.994f, 164.994f, 184.994f}),
                 0.0},
        // Mirrored below zero: magnitudes, never a minus sign.
        TapeCase{&altitudeTape, 50.0f,
                 labelsAt({4.999999f, 25, 45, 65, 85, 105, 125, 145, 165},
                          {"400", "300", "200", "100", "  0", "100", "200", "300", "400"}),
                 heightsAt({14.999999f, 35, 55, 75, 95, 115, 135, 155, 175}), 0.0},
        TapeCase{&altitudeTape, -150.0f,
                 labelsAt({24.999998f, 45, 65, 85, 105, 125, 145, 165},
                          {"500", "400", "300", "200", "100", "  0", "100", "200"}),
                 heightsAt({35, 55, 75, 95, 115, 135, 155, 175}), 0.0},
        // Five glyphs at 309, 313, 317, 321, 325 for 10000 on the centre line.
        TapeCase{
            &altitudeTape, 10000.0f,
            labelsAt({14.999999f, 35, 55, 75, 95, 115, 135, 155, 175},
                     {"9600", "9700", "9800", "9900", "10000", "10100", "10200", "10300", "10400"}),
            heightsAt({25, 45, 65, 85, 105, 125, 145, 165, 185}), 0.0}));

// The largest floats below 2^31 still draw. Altitude labels beyond 32 bits keep their ticks
// but are not written.
INSTANTIATE_TEST_SUITE_P(
    NearTwoToThe31, TapeScale,
    ::testing::Values(TapeCase{&speedTape, 2147483520.0f,
                               labelsEvery(20, 15,
                                           {"2147483470", "2147483480", "2147483490", "2147483500",
                                            "2147483510", "2147483520", "2147483530", "2147483540",
                                            "2147483550", "2147483560", "2147483570"}),
                               heightsEvery(27.5, 15, 11), 0.0},
                      TapeCase{&altitudeTape, 2147483520.0f,
                               labelsEvery(15, 20,
                                           {"2147483120", "2147483220", "2147483320", "2147483420",
                                            "2147483520", "2147483620"}),
                               heightsEvery(25, 20, 9), 1e-4, heightsEvery(15, 20, 9)},
                      TapeCase{&altitudeTape, -2147483520.0f,
                               labelsEvery(75, 20,
                                           {"2147483620", "2147483520", "2147483420", "2147483320",
                                            "2147483220", "2147483120"}),
                               heightsEvery(25, 20, 9), 1e-4, heightsEvery(15, 20, 9)}));

// The first label lies 400 x 0.2f = 80.0000011920929 below the reference value's height, a
// difference formed in double: a single-precision 80 would put each of these one float higher.
TEST_F(GlassFrame, AltitudeTapeFirstTickDropsByTheDoubleMultipleOfPointTwo) {
    struct Case {
        float feet;
        float firstTick;
    };
    for (const Case& c : {Case{1234, 8.199995994567871f}, Case{50, 4.999999046325684f},
                          Case{-150, 24.999998092651367f}}) {
        set(altitude, c.feet);
        const std::vector<double> majors =
            tickHeights(frame(), altitudeTape.majorLeft, altitudeTape.majorRight);
        ASSERT_FALSE(majors.empty()) << c.feet;
        EXPECT_EQ(majors[0], static_cast<double>(c.firstTick)) << c.feet;
    }
}

// No 32-bit reference value exists for these: the tape stays blank, and the frame ends.
class BlankTape : public GlassFrame, public ::testing::WithParamInterface<float> {};

TEST_P(BlankTape, DrawsNoTickOrLabel) {
    for (const Tape* tape : {&speedTape, &altitudeTape}) {
        set(tape->dataref, GetParam());
        const DrawRecords records = frame();
        EXPECT_TRUE(tickHeights(records, tape->majorLeft, tape->majorRight).empty());
        EXPECT_TRUE(
            glasstest::readTextLines(records, glasstest::smallFont, tape->labelFrom, tape->labelTo)
                .empty());
        EXPECT_EQ(records.scissorBoxes.size(), 3u);
        EXPECT_FALSE(records.isEnabled(GL_SCISSOR_TEST));
        set(tape->dataref, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, BlankTape,
                         ::testing::Values(2147483648.0f, -2147483648.0f, 1e30f, FLT_MAX, inf, -inf,
                                           nan));

// ---- scissor boxes and line state ---------------------------------------------------------------

struct Box {
    int x, y, width, height;
};

void expectBoxes(const DrawRecords& records, const Box (&expected)[3]) {
    ASSERT_EQ(records.scissorBoxes.size(), 3u);
    const char* names[] = {"attitude", "speed tape", "altitude tape"};
    for (int i = 0; i < 3; ++i) {
        const simhost::ScissorBox& box = records.scissorBoxes[i];
        EXPECT_EQ(box.x, expected[i].x) << names[i];
        EXPECT_EQ(box.y, expected[i].y) << names[i];
        EXPECT_EQ(box.width, expected[i].width) << names[i];
        EXPECT_EQ(box.height, expected[i].height) << names[i];
    }
}

TEST_F(GlassFrame, ScissorBoxesAtScaleOneCoverTheAttitudeBoxAndTheTapes) {
    expectBoxes(frame(), {{183, 32, 112, 130}, {145, 32, 30, 125}, {302, 32, 34, 125}});
}

TEST_F(GlassFrame, ScissorBoxesAreWindowPixelsAtAnotherScaleAndOrigin) {
    // Drag the panel to origin (100, 50), then one step larger: scale 1.2000000477 re-anchors
    // the origin to (80, 40).
    const XPLMWindowID window = simhost::windows().at(0);
    simhost::sendMouse(window, 10, 10, 1);
    simhost::sendMouse(window, 110, 60, 2);
    simhost::sendMouse(window, 110, 60, 3);
    press(paneltest::command::larger);
    ASSERT_EQ(simhost::geometry(window), (simhost::Geometry{96, 266, 549, 48}));

    // trunc(1.2000000477 x 263) = 315, x 72 = 86, x 225 = 270, x 382 = 458; sizes likewise.
    expectBoxes(frame(), {{315, 86, 134, 156}, {270, 86, 36, 150}, {458, 86, 40, 150}});
}

// At scale 1.4 every figure's corner lies on a whole window pixel, within half a pixel of where
// the tape places its cell (157 or 309, then every 4 across; 3 below its tick); the ticks keep
// their own heights.
TEST_F(GlassFrame, TapeLabelsStandOnWholePixelsAtAnyScale) {
    press(paneltest::command::larger);
    press(paneltest::command::larger);
    const double scale = static_cast<double>(1.4f);
    for (const float knots : {123.5f, 62.33f, 63.0f}) {
        SCOPED_TRACE(testing::Message() << knots << " kt");
        set(airspeed, knots);
        set(altitude, 3388.0f);
        const DrawRecords records = frame();
        int figures = 0;
        for (const Tape* tape : {&speedTape, &altitudeTape}) {
            // ticks in panel units: the origin stays at (0, 0)
            const std::vector<double> ticks =
                tickHeights(records, tape->majorLeft, tape->majorRight);
            ASSERT_FALSE(ticks.empty());
            for (const Quad& quad : records.quads) {
                if (!glasstest::isInFontColumn(glasstest::smallFont, quad) ||
                    quad.left() < scale * tape->labelFrom - 1 ||
                    quad.left() >= scale * tape->labelTo - 1) {
                    continue;
                }
                ++figures;
                EXPECT_NEAR(quad.left(), std::round(quad.left()), 1e-3);
                EXPECT_NEAR(quad.bottom(), std::round(quad.bottom()), 1e-3);
                const double cell = quad.left() / scale - tape->labelFrom;
                EXPECT_LE(std::fabs(cell - 4 * std::round(cell / 4)) * scale, 0.5 + 1e-3);
                double nearest = 1e9;
                for (double tick : ticks) {
                    const double offset = quad.bottom() - scale * (tick - 3);
                    if (std::fabs(offset) < std::fabs(nearest)) {
                        nearest = offset;
                    }
                }
                EXPECT_LE(std::fabs(nearest), 0.5 + 1e-3);
            }
        }
        EXPECT_GT(figures, 40);
    }
}

// Dragged partly off the screen's left and bottom edges, where the window's pixels are negative,
// the figures still stand on whole pixels, each within half a pixel of 3 units below its tick.
TEST_F(GlassFrame, TapeLabelsStandOnWholePixelsOffTheScreensEdge) {
    const XPLMWindowID window = simhost::windows().at(0);
    simhost::sendMouse(window, 100, 100, 1);
    simhost::sendMouse(window, 60, 70, 2);
    simhost::sendMouse(window, 60, 70, 3);
    press(paneltest::command::larger);
    press(paneltest::command::larger);
    const double scale = static_cast<double>(1.4f);
    set(airspeed, 62.33f);
    set(altitude, 3388.0f);
    const DrawRecords records = frame();
    // the major ticks' heights on the screen: lines 5 units long
    std::vector<double> ticks;
    for (const simhost::Segment& line : records.lines) {
        if (std::fabs(std::fabs(line.ends[1].x - line.ends[0].x) - 5 * scale) < 1e-3) {
            ticks.push_back(line.ends[0].y);
        }
    }
    ASSERT_FALSE(ticks.empty());
    int figures = 0;
    bool belowZero = false;
    for (const Quad& quad : records.quads) {
        if (!glasstest::isInFontColumn(glasstest::smallFont, quad)) {
            continue;
        }
        ++figures;
        belowZero = belowZero || quad.bottom() < 0;
        EXPECT_NEAR(quad.left(), std::round(quad.left()), 1e-3);
        EXPECT_NEAR(quad.bottom(), std::round(quad.bottom()), 1e-3);
        double nearest = 1e9;
        for (double tick : ticks) {
            const double offset = quad.bottom() - (tick - 3 * scale);
            if (std::fabs(offset) < std::fabs(nearest)) {
                nearest = offset;
            }
        }
        EXPECT_LE(std::fabs(nearest), 0.5 + 1e-3) << "a figure at " << quad.bottom();
    }
    EXPECT_GT(figures, 40);
    EXPECT_TRUE(belowZero) << "no figure below the screen's bottom edge";
}

TEST_F(GlassFrame, TickLinesAreSmoothUntexturedClippedAndTinted) {
    set(airspeed, 123.5f);
    set(altitude, 1234.0f);
    setInt(glasstest::cockpitLights, 1);
    const DrawRecords records = frame();
    ASSERT_FALSE(records.lines.empty());
    for (const simhost::Segment& line : records.lines) {
        EXPECT_TRUE(line.smooth);
        EXPECT_TRUE(line.scissored);
        EXPECT_FALSE(line.textured);
        EXPECT_EQ(line.width, 1.0f);
        EXPECT_EQ(line.colour.r, 0.7f);
        EXPECT_EQ(line.colour.g, 0.35f);
        EXPECT_EQ(line.colour.b, 0.4f);
    }
    // Labels are drawn textured, in the same scissor box as their ticks.
    for (const Quad& quad : records.quads) {
        if (glasstest::isInFontColumn(glasstest::smallFont, quad)) {
            EXPECT_TRUE(quad.scissored);
        }
    }
}

} // namespace
