// The Glass panel as a pilot reads it: attitude, flight director, vertical speed, speed bands,
// HSI and readouts, lamps, and the state a frame leaves behind.
#include "tests/support/glass_frame.h"

#include <GL/gl.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

using glasstest::GlassFrame;
using simhost::DrawRecords;
using simhost::Quad;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

const Quad* find(const DrawRecords& records, const region::Region& r) {
    return records.findQuad(r.s0, r.t0, r.s1, r.t1);
}

std::vector<Quad> all(const DrawRecords& records, const region::Region& r) {
    return records.quadsShowing(r.s0, r.t0, r.s1, r.t1);
}

// The pitch ladder's window slides along t; its columns stay s 384 to 512.
const Quad* findPitchLadder(const DrawRecords& records) {
    for (const Quad& quad : records.quads) {
        if (quad.textured && quad.s0 == 384 && quad.s1 == 512) {
            return &quad;
        }
    }
    return nullptr;
}

void expectTurnedAbout(const Quad& quad, float angle, double pivotX, double pivotY) {
    ASSERT_EQ(quad.rotations.size(), 1u);
    EXPECT_EQ(quad.rotationAngle(), angle);
    EXPECT_EQ(quad.rotations[0].pivot.x, pivotX);
    EXPECT_EQ(quad.rotations[0].pivot.y, pivotY);
}

// ---- attitude display ---------------------------------------------------------------------------

struct PitchCase {
    float pitch;
    double t0; // atlas units; the window is 130 tall
};
void PrintTo(const PitchCase& c, std::ostream* out) {
    *out << "pitch " << c.pitch;
}

class PitchScroll : public GlassFrame, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchScroll, SlidesTheLadderWindowWithinItsLimits) {
    set("sim/flightmodel/position/theta", GetParam().pitch);
    set("sim/flightmodel/position/phi", 12.5f);
    const DrawRecords records = frame();
    const Quad* ladder = findPitchLadder(records);
    ASSERT_NE(ladder, nullptr);
    EXPECT_DOUBLE_EQ(ladder->t0, GetParam().t0);
    EXPECT_DOUBLE_EQ(ladder->t1, GetParam().t0 + 130);
    EXPECT_EQ(ladder->vertices[1].x, 175); // bottom-left and top-right, before the turn
    EXPECT_EQ(ladder->vertices[1].y, 30);
    EXPECT_EQ(ladder->vertices[3].x, 303);
    EXPECT_EQ(ladder->vertices[3].y, 160);
    EXPECT_TRUE(ladder->scissored);
    EXPECT_TRUE(ladder->rotations.size() == 1 && ladder->rotations[0].angle == 12.5f);
}

INSTANTIATE_TEST_SUITE_P(LimitsAndScroll, PitchScroll,
                         ::testing::Values(PitchCase{0, 511}, PitchCase{10, 527},
                                           PitchCase{-2.5f, 507},
                                           // product and sum each rounded to single precision
                                           PitchCase{4.34f, 517.9439697265625}, PitchCase{40, 575},
                                           PitchCase{55, 575}, PitchCase{-40, 447},
                                           PitchCase{-90, 447}));

TEST_F(GlassFrame, LadderAndRollPointerTurnTogetherInsideTheAttitudeBox) {
    set("sim/flightmodel/position/phi", -30.0f);
    const DrawRecords records = frame();
    const Quad* ladder = findPitchLadder(records);
    const Quad* pointer = find(records, region::glassRollPointer);
    ASSERT_NE(ladder, nullptr);
    ASSERT_NE(pointer, nullptr);
    expectTurnedAbout(*ladder, -30.0f, 239, 96);
    expectTurnedAbout(*pointer, -30.0f, 239, 96);
    EXPECT_TRUE(pointer->scissored);
    // Nothing after the attitude display is clipped by its box.
    EXPECT_FALSE(find(records, region::glassFace)->scissored);
}

TEST_F(GlassFrame, FlightDirectorOffDrawsOnlyTheWideSymbol) {
    set("sim/cockpit2/autopilot/flight_director_pitch_deg", 5.0f);
    const DrawRecords records = frame();
    EXPECT_EQ(find(records, region::glassDirectorBar), nullptr);
    EXPECT_EQ(find(records, region::glassSymbolWithDirector), nullptr);
    const Quad* symbol = find(records, region::glassSymbolWide);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->left(), 202);
    EXPECT_EQ(symbol->right(), 276);
    EXPECT_EQ(symbol->bottom(), 87);
}

TEST_F(GlassFrame, FlightDirectorBarIsLimitedAndTurnsAboutItsOwnPivot) {
    setInt("sim/cockpit2/autopilot/flight_director_mode", 2);
    set("sim/cockpit2/autopilot/flight_director_pitch_deg", 25.0f);
    set("sim/cockpit2/autopilot/flight_director_roll_deg", 15.0f);
    const DrawRecords records = frame();
    EXPECT_EQ(find(records, region::glassSymbolWide), nullptr);
    const Quad* bar = find(records, region::glassDirectorBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->vertices[1].y, 97); // the bottom-left vertex, before the turn
    EXPECT_EQ(bar->vertices[1].x, 207);
    expectTurnedAbout(*bar, -15.0f, 239, 88);
    EXPECT_FALSE(bar->scissored);

    const Quad* symbol = find(records, region::glassSymbolWithDirector);
    ASSERT_NE(symbol, nullptr);
    EXPECT_TRUE(symbol->rotations.empty());
    EXPECT_EQ(symbol->left(), 217.5);
    EXPECT_EQ(symbol->right(), 260.5);
    EXPECT_GT(symbol->traceIndex, bar->traceIndex);

    set("sim/cockpit2/autopilot/flight_director_pitch_deg", -25.0f);
    EXPECT_EQ(find(frame(), region::glassDirectorBar)->vertices[1].y, 77);
}

// ---- vertical speed -----------------------------------------------------------------------------

struct NeedleCase {
    float fpm;
    float angle; // counter-clockwise; a climb turns the needle clockwise
};
void PrintTo(const NeedleCase& c, std::ostream* out) {
    *out << c.fpm << " fpm";
}

class VerticalSpeedNeedle : public GlassFrame, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(VerticalSpeedNeedle, TurnsAboutItsRightEnd) {
    set(glasstest::verticalSpeed, GetParam().fpm);
    const DrawRecords records = frame();
    const Quad* needle = find(records, region::glassVerticalSpeedNeedle);
    ASSERT_NE(needle, nullptr);
    expectTurnedAbout(*needle, GetParam().angle, 375, 93);
    EXPECT_EQ(needle->vertices[0].x, 375); // pointing left from the pivot at its right end
    EXPECT_EQ(needle->vertices[1].x, 336);
}

INSTANTIATE_TEST_SUITE_P(Mapping, VerticalSpeedNeedle,
                         ::testing::Values(NeedleCase{0, 0}, NeedleCase{500, -20},
                                           NeedleCase{-500, 20}, NeedleCase{1000, -40},
                                           NeedleCase{1500, -48.5f}, NeedleCase{2000, -57},
                                           NeedleCase{-3000, 61}, NeedleCase{4000, -65},
                                           NeedleCase{6000, -69}));

// m = |fpm / 1000| in single precision, m - 1, m - 2 or m - 4 likewise; each slope's product and
// its offset are summed exactly and the angle rounded once to single precision. 20 fpm is m =
// 0.0199999995529651641845703125; at the other three the exact angle lies halfway between two
// floats and rounds to the even one, so an offset or slope off by its last bit rounds the other
// way.
INSTANTIATE_TEST_SUITE_P(RoundedOnceToSinglePrecision, VerticalSpeedNeedle,
                         ::testing::Values(NeedleCase{20, -0.7999999523162842f},
                                           NeedleCase{-20, 0.7999999523162842f},
                                           NeedleCase{1000.0018920898438f, -40.000030517578125f},
                                           NeedleCase{-2000.00048828125f, 57.0f},
                                           NeedleCase{4000.001953125f, -65.0f}));

// The printed scale ends at 6000 ft/min: the needle stops there.
INSTANTIATE_TEST_SUITE_P(
    StopsAtTheEndOfTheScale, VerticalSpeedNeedle,
    ::testing::Values(NeedleCase{6500, -69}, NeedleCase{-20000, 69}, NeedleCase{FLT_MAX, -69},
                      NeedleCase{-std::numeric_limits<float>::infinity(), 69}));

// ---- speed bands --------------------------------------------------------------------------------

struct Band {
    int bottom, top;
};

struct Rgb {
    float r, g, b;
    bool operator==(const Rgb&) const = default;
};
void PrintTo(const Rgb& c, std::ostream* out) {
    *out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The four bands as the tape shows them: green over the whole column, the flap range over its
// left half (175 to 177), caution and never exceed over the whole width, each later one over the
// earlier. The picture is painted in that order, one cell per panel unit, x 175 to 179, y 32 to
// 157.
constexpr int columnLeft = 175;
constexpr int columnWidth = 4;
constexpr int tapeBottom = 32;
constexpr int tapeHeight = 125;

struct BandPicture {
    Rgb cell[columnWidth][tapeHeight];
};

struct StackedBand {
    int left, right;
    Band span;
    Rgb colour;
};

BandPicture paint(const std::vector<StackedBand>& bands) {
    BandPicture picture{};
    for (const StackedBand& band : bands) {
        for (int x = band.left; x < band.right; ++x) {
            for (int y = band.span.bottom; y < band.span.top; ++y) {
                picture.cell[x - columnLeft][y - tapeBottom] = band.colour;
            }
        }
    }
    return picture;
}

struct BandCase {
    float airspeed, vfe, vno, vne;
    // Where each band's speed puts it: the flap band from the bottom, the other two to the top.
    Band flap, caution, neverExceed;
};
void PrintTo(const BandCase& c, std::ostream* out) {
    *out << c.airspeed << " kt, vfe " << c.vfe << ", vno " << c.vno << ", vne " << c.vne;
}

class SpeedBands : public GlassFrame, public ::testing::WithParamInterface<BandCase> {};

constexpr Rgb green = {0, 0.8f, 0};
constexpr Rgb white = {1, 1, 1};
constexpr Rgb yellow = {1, 1, 0};
constexpr Rgb red = {1, 0, 0};

// The drawn bands cover each cell of the column exactly once, in the colour the stacked bands
// leave there, so that a see-through panel blends no band into another.
TEST_P(SpeedBands, EachCellShowsTheTopmostBandAndIsCoveredOnce) {
    const BandCase& c = GetParam();
    set(glasstest::airspeed, c.airspeed);
    set("sim/aircraft/view/acf_Vfe", c.vfe);
    set("sim/aircraft/view/acf_Vno", c.vno);
    set("sim/aircraft/view/acf_Vne", c.vne);
    const BandPicture expected = paint({
        {175, 179, {tapeBottom, tapeBottom + tapeHeight}, green},
        {175, 177, c.flap, white},
        {175, 179, c.caution, yellow},
        {175, 179, c.neverExceed, red},
    });

    int covered[columnWidth][tapeHeight] = {};
    BandPicture drawn{};
    for (const Quad& band : frame().untexturedQuads()) {
        // Whole panel units, inside the column.
        ASSERT_EQ(band.left(), std::floor(band.left()));
        ASSERT_EQ(band.bottom(), std::floor(band.bottom()));
        ASSERT_GE(band.left(), columnLeft);
        ASSERT_LE(band.right(), columnLeft + columnWidth);
        ASSERT_GE(band.bottom(), tapeBottom);
        ASSERT_LE(band.top(), tapeBottom + tapeHeight);
        for (int x = static_cast<int>(band.left()); x < static_cast<int>(band.right()); ++x) {
            for (int y = static_cast<int>(band.bottom()); y < static_cast<int>(band.top()); ++y) {
                ++covered[x - columnLeft][y - tapeBottom];
                drawn.cell[x - columnLeft][y - tapeBottom] = {band.colour.r, band.colour.g,
                                                              band.colour.b};
            }
        }
    }
    for (int x = 0; x < columnWidth; ++x) {
        for (int y = 0; y < tapeHeight; ++y) {
            SCOPED_TRACE(testing::Message() << "cell " << columnLeft + x << ", " << tapeBottom + y);
            ASSERT_EQ(covered[x][y], 1);
            ASSERT_EQ(drawn.cell[x][y], expected.cell[x][y]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, SpeedBands,
    ::testing::Values(
        // 95 - trunc(1.5 x 15) = 73
        BandCase{100, 85, 140, 163, {32, 73}, {155, 157}, {157, 157}},
        // 150 kt: vfe lies below the tape, the flap band shrinks to nothing at 32
        BandCase{150, 85, 140, 163, {32, 32}, {80, 157}, {114, 157}},
        // no flap speed at 60 kt
        BandCase{60, 0, 140, 163, {32, 32}, {157, 157}, {157, 157}},
        // 170 kt with vne 163: red from 95 - trunc(10.5) = 85
        BandCase{170, 85, 140, 163, {32, 32}, {50, 157}, {85, 157}},
        // vne above the tape: no red band
        BandCase{100, 85, 140, 200, {32, 73}, {155, 157}, {157, 157}},
        // vno and vne both 0: the whole column is red from 42 kt
        BandCase{42, 0, 0, 0, {32, 32}, {32, 157}, {32, 157}},
        BandCase{41, 0, 0, 0, {32, 34}, {34, 157}, {34, 157}},
        // no reading: every edge on the centre line
        BandCase{nan, 85, 140, 163, {32, 95}, {95, 157}, {95, 157}},
        BandCase{1e30f, 85, 140, 163, {32, 32}, {32, 157}, {32, 157}}));

// Speeds in an unusual order still leave each cell one band's colour.
INSTANTIATE_TEST_SUITE_P(
    OverlappingSpans, SpeedBands,
    ::testing::Values(
        // 123.5 kt with 85/129/163: every band shows
        BandCase{123.5f, 85, 129, 163, {32, 38}, {103, 157}, {154, 157}},
        // the flap speed above the caution speed: caution covers the flap band's top
        BandCase{100, 140, 110, 163, {32, 155}, {110, 157}, {157, 157}},
        // vne below vno: red covers the whole caution band
        BandCase{100, 85, 140, 120, {32, 73}, {155, 157}, {125, 157}}));

TEST_F(GlassFrame, BandColoursByDayAndAtNightCarryTheOpacity) {
    press(paneltest::command::transparency);
    const float opacity = 0.9f; // 1.0 - 0.1f in single precision
    // Green beside the flap band and above it, the flap band, caution, never exceed.
    const Rgb day[] = {
        green, green, white, yellow, red,
    };
    const Rgb night[] = {
        {0, 0.35f, 0}, {0, 0.35f, 0}, {0.7f, 0.35f, 0.4f}, {0.7f, 0.35f, 0}, {0.6f, 0.1f, 0.1f}};
    for (int lights : {0, 1}) {
        setInt(glasstest::cockpitLights, lights);
        const std::vector<Quad> bands = frame().untexturedQuads();
        ASSERT_EQ(bands.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            const Rgb& want = lights ? night[i] : day[i];
            EXPECT_EQ((Rgb{bands[i].colour.r, bands[i].colour.g, bands[i].colour.b}), want)
                << "band " << i << " lights " << lights;
            EXPECT_EQ(bands[i].colour.a, opacity);
        }
    }
}

// ---- HSI and readouts ---------------------------------------------------------------------------

TEST_F(GlassFrame, HsiCardCourseAndMarkerTurnAboutTheCardCentre) {
    set(glasstest::heading, 90.0f);
    set("sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot", 30.0f);
    set("sim/cockpit2/radios/actuators/nav1_course_deg_mag_pilot", 45.0f);
    set("sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot", 1.5f);
    const DrawRecords records = frame();
    expectTurnedAbout(*find(records, region::compassCard), 90.0f, 74, 93);
    expectTurnedAbout(*find(records, region::glassCourseNeedle), 60.0f, 74, 93);
    expectTurnedAbout(*find(records, region::glassDeviationScale), 60.0f, 74, 93);
    const Quad* bar = find(records, region::glassDeviationBar);
    expectTurnedAbout(*bar, 60.0f, 74, 93);
    EXPECT_EQ(bar->vertices[1].x, 88); // 73 + 10 per dot, no limit
    expectTurnedAbout(*find(records, region::glassCourseMarker), 45.0f, 74, 93);
}

struct HeadingCase {
    float heading;
    std::string text;
};
void PrintTo(const HeadingCase& c, std::ostream* out) {
    *out << "heading " << c.heading;
}

class HeadingReadout : public GlassFrame, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(HeadingReadout, ShowsThreeDigitsFromX66) {
    set(glasstest::heading, GetParam().heading);
    const auto lines = glasstest::readTextLines(frame(), glasstest::mediumFont, 66, 200);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].y, 156);
    EXPECT_EQ(lines[0].text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Truncated, HeadingReadout,
    ::testing::Values(HeadingCase{0.5f, "000"}, HeadingCase{359.9f, "359"},
                      HeadingCase{7.2f, "007"}, HeadingCase{123.0f, "123"},
                      // drawn where they fall: the '-' leaves its cell empty
                      HeadingCase{-5.5f, " 05"}, HeadingCase{720.0f, "720"},
                      // no reading reads 000; a huge one saturates, still digits of the font
                      HeadingCase{nan, "000"}, HeadingCase{1e30f, "2147483647"},
                      // the ends of the 32-bit range: the float below 2^31 fits, 2^31 itself is
                      // the first that saturates, and -2^31 fits
                      HeadingCase{2147483520.0f, "2147483520"},
                      HeadingCase{2147483648.0f, "2147483647"},
                      HeadingCase{-2147483648.0f, " 2147483648"}));

struct DmeCase {
    float distance, minutes;
    std::string text; // from x 48, 6 units a cell
};
void PrintTo(const DmeCase& c, std::ostream* out) {
    *out << c.distance << " nm, " << c.minutes << " min";
}

class DmeReadout : public GlassFrame, public ::testing::WithParamInterface<DmeCase> {};

TEST_P(DmeReadout, WritesDistanceAndTimeEightBlanksApart) {
    setInt("sim/cockpit2/radios/indicators/nav1_has_dme", 1);
    set("sim/cockpit2/radios/indicators/nav1_dme_distance_nm", GetParam().distance);
    set("sim/cockpit2/radios/indicators/nav1_dme_time_min", GetParam().minutes);
    std::vector<glasstest::TextLine> lines;
    for (const glasstest::TextLine& line :
         glasstest::readTextLines(frame(), glasstest::mediumFont, 48, 1000)) {
        if (line.y != 156) { // the heading readout's line
            lines.push_back(line);
        }
    }
    if (GetParam().text.empty()) {
        EXPECT_TRUE(lines.empty());
        return;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].y, 15);
    EXPECT_EQ(lines[0].text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Formatted, DmeReadout,
    ::testing::Values(
        // '5' at 48, '.' empty, the time's first digit at 48 + 6 x 11 = 114
        DmeCase{5.0f, 2.5f, "5 0        2 50"}, DmeCase{12.34f, 5.678f, "12 3        5 68"},
        // FLT_MAX in both fields: 39 digits each, well inside the text buffer, every glyph a digit
        DmeCase{FLT_MAX, FLT_MAX,
                "340282346638528859811704183484516925440 0        "
                "340282346638528859811704183484516925440 00"},
        DmeCase{nan, std::numeric_limits<float>::infinity(), ""},
        // a NaN distance fills three empty cells whatever its sign bit (never a fourth for a
        // sign), so the time starts at x 114 as it does after 5.0
        DmeCase{nan, 2.5f, "           2 50"}, DmeCase{-nan, 2.5f, "           2 50"}));

TEST_F(GlassFrame, NoDmeTextWithoutADme) {
    set("sim/cockpit2/radios/indicators/nav1_dme_distance_nm", 5.0f);
    EXPECT_TRUE(glasstest::readTextLines(frame(), glasstest::mediumFont, 48, 66).empty());
}

// ---- slip ball, glideslope pointer, lamps -------------------------------------------------------

TEST_F(GlassFrame, SlipBallIsLimitedAndGlideslopePointerIsNot) {
    struct Case {
        float value;
        double position;
    };
    for (const Case& c : {Case{0, 232.5}, Case{10, 219}, Case{-2, 238.5}, Case{-10, 246}}) {
        set("sim/flightmodel/misc/slip", c.value);
        const DrawRecords records = frame();
        const Quad* ball = find(records, region::slipBall);
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->left(), c.position) << "slip " << c.value;
        EXPECT_EQ(ball->bottom(), 12.5);
    }
    for (const Case& c : {Case{0, 91.5}, Case{1, 71.5}, Case{-2.5f, 141.5}, Case{6, -28.5}}) {
        set("sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot", c.value);
        const DrawRecords records = frame();
        const Quad* pointer = find(records, region::glassGlideslopePointer);
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(pointer->bottom(), c.position) << "vdef " << c.value;
        EXPECT_EQ(pointer->left(), 295);
    }
}

TEST_F(GlassFrame, ParkingBrakeLampNeedsAStrictlyPositiveRatio) {
    for (float ratio : {0.01f, 1.0f}) {
        set("sim/cockpit2/controls/parking_brake_ratio", ratio);
        const DrawRecords records = frame();
        const Quad* lamp = find(records, region::parkingBrakeLampLit);
        ASSERT_NE(lamp, nullptr) << ratio;
        EXPECT_EQ(lamp->left(), 297);
    }
    for (float ratio : {0.0f, -0.1f, nan}) {
        set("sim/cockpit2/controls/parking_brake_ratio", ratio);
        EXPECT_EQ(find(frame(), region::parkingBrakeLampLit), nullptr) << ratio;
    }
}

TEST_F(GlassFrame, OneMarkerLampAtMostAndAStretchedStallLamp) {
    const char* outer = "sim/cockpit2/radios/indicators/outer_marker_lit";
    const char* middle = "sim/cockpit2/radios/indicators/middle_marker_lit";
    const char* inner = "sim/cockpit2/radios/indicators/inner_marker_lit";
    struct Case {
        int outer, middle, inner;
        const region::Region* lit; // null: none
    };
    for (const Case& c :
         {Case{1, 0, 1, &region::outerMarkerLamp}, Case{0, 1, 1, &region::middleMarkerLamp},
          Case{0, 0, -1, &region::innerMarkerLamp}, Case{0, 0, 0, nullptr}}) {
        setInt(outer, c.outer);
        setInt(middle, c.middle);
        setInt(inner, c.inner);
        const DrawRecords records = frame();
        int lampsLit = 0;
        for (const region::Region* lamp :
             {&region::outerMarkerLamp, &region::middleMarkerLamp, &region::innerMarkerLamp}) {
            lampsLit += static_cast<int>(all(records, *lamp).size());
        }
        EXPECT_EQ(lampsLit, c.lit ? 1 : 0);
        if (c.lit) {
            EXPECT_NE(find(records, *c.lit), nullptr);
        }
    }

    EXPECT_EQ(find(frame(), region::stallLampLit), nullptr);
    setInt("sim/cockpit2/annunciators/stall_warning", 1);
    const DrawRecords records = frame();
    const Quad* stall = find(records, region::stallLampLit);
    ASSERT_NE(stall, nullptr);
    EXPECT_EQ(stall->left(), 340);
    EXPECT_EQ(stall->right(), 366); // a 22-unit region on 26 panel units
    EXPECT_EQ(stall->top(), 171);
}

TEST_F(GlassFrame, GearLampsCompareExactly) {
    simhost::setFloatArray("sim/flightmodel2/gear/deploy_ratio", {1.0f, 0.999f, 0.0f, 1.0f});
    DrawRecords records = frame();
    std::vector<Quad> down = all(records, region::gearLampDown);
    std::vector<Quad> transit = all(records, region::gearLampTransit);
    ASSERT_EQ(down.size(), 1u);
    ASSERT_EQ(transit.size(), 1u);
    EXPECT_EQ(down[0].left(), 349);
    EXPECT_EQ(down[0].bottom(), 25);
    EXPECT_EQ(transit[0].left(), 342);
    EXPECT_EQ(transit[0].bottom(), 15);

    simhost::setFloatArray("sim/flightmodel2/gear/deploy_ratio", {0.0f, 0.0f, 1.5f});
    records = frame();
    EXPECT_TRUE(all(records, region::gearLampDown).empty());
    transit = all(records, region::gearLampTransit);
    ASSERT_EQ(transit.size(), 1u);
    EXPECT_EQ(transit[0].left(), 357);
}

// ---- the frame as a whole -----------------------------------------------------------------------

// The lit lamps shine in their own light, white by day and an even 0.7 grey at night; the
// glideslope pointer and the DME text drawn after them are back in the tint.
TEST_F(GlassFrame, LitLampsKeepTheirHueAtNightAndTheTintReturnsAfterThem) {
    for (const int lights : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "lights " << lights);
        setInt(glasstest::cockpitLights, lights);
        setInt("sim/cockpit2/annunciators/stall_warning", 1);
        set("sim/cockpit2/controls/parking_brake_ratio", 1);
        setInt("sim/cockpit2/radios/indicators/inner_marker_lit", 1);
        setInt("sim/cockpit2/radios/indicators/nav1_has_dme", 1);
        set("sim/cockpit2/radios/indicators/nav1_dme_distance_nm", 12.3f);
        std::vector<float> gear(10, 0.0f);
        gear[0] = 1;
        gear[2] = 0.5f;
        simhost::setFloatArray("sim/flightmodel2/gear/deploy_ratio", gear);
        const DrawRecords records = frame();
        const float level = lights ? 0.7f : 1.0f;
        const simhost::Colour lamp = {level, level, level, 1};
        const simhost::Colour tint =
            lights ? simhost::Colour{0.7f, 0.35f, 0.4f, 1} : simhost::Colour{1, 1, 1, 1};
        const auto expectColour = [](const Quad& quad, const simhost::Colour& want) {
            EXPECT_EQ(quad.colour.r, want.r);
            EXPECT_EQ(quad.colour.g, want.g);
            EXPECT_EQ(quad.colour.b, want.b);
            EXPECT_EQ(quad.colour.a, want.a);
        };
        for (const region::Region* r :
             {&region::stallLampLit, &region::parkingBrakeLampLit, &region::innerMarkerLamp,
              &region::gearLampDown, &region::gearLampTransit}) {
            SCOPED_TRACE(r->name);
            ASSERT_NE(find(records, *r), nullptr);
            expectColour(*find(records, *r), lamp);
        }
        expectColour(*find(records, region::glassGlideslopePointer), tint);
        // the DME text's last figure, the last quad of the medium font
        const Quad* lastFigure = nullptr;
        for (const Quad& quad : records.quads) {
            if (glasstest::isInFontColumn(glasstest::mediumFont, quad)) {
                lastFigure = &quad;
            }
        }
        ASSERT_NE(lastFigure, nullptr);
        EXPECT_GT(lastFigure->traceIndex, find(records, region::stallLampLit)->traceIndex);
        expectColour(*lastFigure, tint);
    }
}

TEST_F(GlassFrame, LayersAreDrawnInThePanelsOrder) {
    setInt("sim/cockpit2/annunciators/stall_warning", 1);
    const DrawRecords records = frame();
    // The face covers the attitude picture and the vertical-speed needle; the bands, tapes,
    // boxes, HSI, counters and lamps lie over the face.
    const size_t ladder = findPitchLadder(records)->traceIndex;
    const size_t needle = find(records, region::glassVerticalSpeedNeedle)->traceIndex;
    const size_t panelFace = find(records, region::glassFace)->traceIndex;
    const size_t firstBand = records.untexturedQuads().at(0).traceIndex;
    const size_t firstTick = records.lines.at(0).traceIndex;
    const size_t box = find(records, region::glassAirspeedBox)->traceIndex;
    const size_t card = find(records, region::compassCard)->traceIndex;
    const size_t ball = find(records, region::slipBall)->traceIndex;
    const size_t stall = find(records, region::stallLampLit)->traceIndex;
    EXPECT_LT(ladder, needle);
    EXPECT_LT(needle, panelFace);
    EXPECT_LT(panelFace, firstBand);
    EXPECT_LT(firstBand, firstTick);
    EXPECT_LT(firstTick, box);
    EXPECT_LT(box, card);
    EXPECT_LT(card, ball);
    EXPECT_LT(ball, stall);

    const Quad* panel = find(records, region::glassFace);
    EXPECT_EQ(panel->right() - panel->left(), 378);
    EXPECT_EQ(panel->top() - panel->bottom(), 182);
}

// Line smoothing is not the host's graphics state: left on after the tapes, the simulator's own
// drawing would inherit it.
TEST_F(GlassFrame, EndsWithScissorAndLineSmoothingOffTexturingOnAndTheMatrixStackBalanced) {
    for (int lights : {0, 1}) {
        setInt(glasstest::cockpitLights, lights);
        const DrawRecords records = frame();
        EXPECT_EQ(records.matrixDepth, 0);
        EXPECT_EQ(records.lowestMatrixDepth, 0);
        EXPECT_FALSE(records.isEnabled(GL_SCISSOR_TEST));
        EXPECT_TRUE(records.isEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(records.isEnabled(GL_LINE_SMOOTH));
        EXPECT_EQ(records.colour.r, lights ? 0.7f : 1.0f);
        EXPECT_EQ(records.colour.g, lights ? 0.35f : 1.0f);
        EXPECT_EQ(records.colour.b, lights ? 0.4f : 1.0f);
        EXPECT_EQ(records.colour.a, 1.0f);
        // Sprites are textured; only the five band quads are not.
        EXPECT_EQ(records.untexturedQuads().size(), 5u);
    }
}

} // namespace
