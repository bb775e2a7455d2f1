// The panel window through the simulator's eyes: what a frame does first, when the panel shows,
// collapsing and restoring the window, what is read each frame, and dragging with the mouse.
#include "tests/support/host_session.h"
#include "tests/support/reference_interface.h"
#include "tests/support/reference_regions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using hosttest::HostSession;
using simhost::Geometry;

// Value that decides whether an unforced panel shows. The tests change it through simhost::setInt
// between frames, and each drawn frame reads it before the other datarefs.
const std::string viewTypeRef = "sim/graphics/view/view_type";
// Geometry lists left, top, right, bottom. A hidden panel keeps its window but shrinks it to this
// single point, so the tests recognise hiding by comparing geometries.
const Geometry collapsed = {1, 1, 1, 1};
// The GA panel at scale 1.0 with its origin at 0, 0: 475 wide and 320 high. The larger sizes
// expected below are multiples of these two numbers.
const Geometry gaAtScaleOne = {0, 320, 475, 0};

// A started module past the splash, in the given view type.
class PanelWindow : public testing::Test {
protected:
    // The view type is set before the module starts, so the panel is already in a showing view
    // when a test draws its first frame.
    void SetUp() override {
        simhost::setInt(viewTypeRef, 1017);
        session.startPastTheSplash();
    }

    // The frame's calls after resetting the counters, so counters() are the frame's.
    void drawFrame() {
        // Tests index simhost::trace() from zero after this helper and count calls in it, so it
        // must hold this frame's calls and none from an earlier frame.
        simhost::resetCounters();
        session.drawFrame();
    }

    // Dataref reads in call order, each as the function name and its first argument. Matching the
    // prefix at position 0 takes in the integer, float and array reads alike, so a comparison
    // catches a wrong read type as well as a wrong order.
    std::vector<std::string> readNames() const {
        std::vector<std::string> names;
        for (const simhost::TraceCall& call : simhost::trace()) {
            if (call.name.rfind("XPLMGetData", 0) == 0) {
                names.push_back(call.name + " " + call.args.at(0).text);
            }
        }
        return names;
    }

    // Returns the trace size when the call is absent. An index below the size therefore means the
    // call was made, and one equal to it means it was not.
    size_t firstIndexOf(const std::string& name) const {
        const auto& calls = simhost::trace();
        for (size_t k = 0; k < calls.size(); ++k) {
            if (calls[k].name == name) {
                return k;
            }
        }
        return calls.size();
    }

    // Counts calls, not changes: writing the same rectangle again still adds one. Expecting 0 is
    // thus stricter than comparing the geometry before and after.
    int geometryWrites() const {
        int writes = 0;
        for (const simhost::TraceCall& call : simhost::trace()) {
            writes += call.name == "XPLMSetWindowGeometry";
        }
        return writes;
    }

    HostSession session;
};

// Spells a dataref handle the way the trace prints it, so expected lines can be built from plain
// names.
std::string refLabel(const std::string& name) {
    return "dataref(\"" + name + "\")";
}

TEST_F(PanelWindow, AShownFrameSetsTheStateThenReadsThenDraws) {
    drawFrame();
    const std::vector<std::string> opening = {
        "XPLMSetGraphicsState(0, 1, 0, 1, 1, 0, 0)",
        "glEnable(GL_TEXTURE_2D)",
        "glEnable(GL_BLEND)",
        "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)",
        "XPLMGetElapsedTime() -> 50",
        "XPLMGetWindowGeometry(window#1) -> 0, 320, 475, 0",
        "XPLMGetDatai(" + refLabel(viewTypeRef) + ") -> 1017",
    };
    const auto& calls = simhost::trace();
    // An assertion rather than an expectation, because the loop below indexes the trace and must
    // not run past the end of a short one.
    ASSERT_GT(calls.size(), opening.size());
    for (size_t k = 0; k < opening.size(); ++k) {
        EXPECT_EQ(calls[k].line(), opening[k]);
    }

    // The view type, then rows 1 and 3 to 31 in table order, each through the read its type
    // calls for, all before anything is drawn.
    std::vector<std::string> expected = {"XPLMGetDatai " + refLabel(viewTypeRef)};
    for (size_t row = 0; row < std::size(reference::datarefs); ++row) {
        const reference::Dataref& dataref = reference::datarefs[row];
        // The view type already heads the expected list, so adding its row again would demand a
        // second read of it.
        if (row != reference::viewTypeRow) {
            expected.push_back(std::string(reference::readFunction(dataref.read)) + " " +
                               refLabel(dataref.name));
        }
    }
    EXPECT_EQ(readNames(), expected);
    EXPECT_EQ(simhost::counters().dataReads, 31);
    // A frame reads through handles it already has; looking one up by name while drawing would
    // count here.
    EXPECT_EQ(simhost::counters().dataLookups, 0);
    const auto lastRead = std::string("XPLMGetDataf(") +
                          refLabel("sim/cockpit2/autopilot/flight_director_roll_deg") + ") -> 0";
    // The opening fills indexes 0 to 6, its last entry being the view type read. The thirty other
    // reads then take 7 to 36, so finding the last one at 7 + 29 = 36 also proves that no other
    // call comes between them.
    EXPECT_EQ(calls[opening.size() + 29].line(), lastRead);
    EXPECT_LT(opening.size() + 29, firstIndexOf("glBegin"));
    EXPECT_EQ(geometryWrites(), 0);
    EXPECT_EQ(session.geometry(), gaAtScaleOne);
}

// The pair holds a view type and whether the panel must show in it.
class ViewTypeRule : public PanelWindow,
                     public testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(ViewTypeRule, ShowsOnlyInThePanelViewTypes) {
    const auto [viewType, shown] = GetParam();
    simhost::setInt(viewTypeRef, viewType);
    drawFrame();
    if (shown) {
        EXPECT_EQ(session.geometry(), gaAtScaleOne);
        EXPECT_EQ(simhost::counters().dataReads, 31);
        EXPECT_LT(firstIndexOf("glBegin"), simhost::trace().size());
    } else {
        EXPECT_EQ(session.geometry(), collapsed);
        // One read is the view type itself; a hidden frame stops before sampling the other thirty.
        EXPECT_EQ(simhost::counters().dataReads, 1);
        // The collapse ends the frame.
        EXPECT_EQ(simhost::trace().back().line(), "XPLMSetWindowGeometry(window#1, 1, 1, 1, 1)");
        EXPECT_EQ(firstIndexOf("glBegin"), simhost::trace().size());
    }
}

// The hidden codes 1019 and 1022 lie between showing ones, so a plain range test from 1014 to 1024
// would fail here. The others check values outside that span.
INSTANTIATE_TEST_SUITE_P(
    Codes, ViewTypeRule,
    testing::Values(std::pair{1014, true}, std::pair{1017, true}, std::pair{1018, true},
                    std::pair{1020, true}, std::pair{1021, true}, std::pair{1023, true},
                    std::pair{1024, true}, std::pair{1019, false}, std::pair{1022, false},
                    std::pair{1000, false}, std::pair{0, false}, std::pair{1026, false}),
    [](const auto& info) {
        return std::to_string(info.param.first) + (info.param.second ? "Shown" : "Hidden");
    });

TEST_F(PanelWindow, TheToggleHidesAndForceOnShowsInAnyView) {
    session.press(reference::command::toggle);
    drawFrame();
    EXPECT_EQ(session.geometry(), collapsed);

    // Force-on outweighs both reasons to hide at once: the toggle is still off and view type 0 is
    // not a showing one.
    session.press(reference::command::forceOn);
    simhost::setInt(viewTypeRef, 0);
    drawFrame();
    EXPECT_EQ(session.geometry(), gaAtScaleOne);
    EXPECT_EQ(simhost::counters().dataReads, 31);

    // The command is itself a switch: a second press releases the force, and the panel hides
    // again.
    session.press(reference::command::forceOn);
    drawFrame();
    EXPECT_EQ(session.geometry(), collapsed);
}

TEST_F(PanelWindow, TheFirstShownFrameRestoresTheWindowBeforeSampling) {
    simhost::setInt(viewTypeRef, 1019);
    drawFrame();
    ASSERT_EQ(session.geometry(), collapsed);
    // A command on a hidden panel places the window; the next hidden frame collapses it again.
    session.press(reference::command::larger);
    // One step up from 1.0 is scale 1.2: 475 x 1.2 = 570 wide and 320 x 1.2 = 384 high.
    EXPECT_EQ(session.geometry(), (Geometry{0, 384, 570, 0}));
    drawFrame();
    EXPECT_EQ(session.geometry(), collapsed);

    simhost::setInt(viewTypeRef, 1017);
    drawFrame();
    EXPECT_EQ(session.geometry(), (Geometry{0, 384, 570, 0}));
    EXPECT_EQ(geometryWrites(), 1);
    const size_t restore = firstIndexOf("XPLMSetWindowGeometry");
    EXPECT_EQ(simhost::trace()[restore].line(), "XPLMSetWindowGeometry(window#1, 0, 384, 570, 0)");
    // The restore directly follows an integer read and, by the next check, precedes the first
    // float read: the view type decides, the window is placed, then sampling goes on.
    EXPECT_EQ(simhost::trace()[restore - 1].name, "XPLMGetDatai");
    EXPECT_LT(restore, firstIndexOf("XPLMGetDataf"));

    // Placed now: the frame after leaves the geometry alone.
    drawFrame();
    EXPECT_EQ(geometryWrites(), 0);
}

// Left is 1 as in the collapsed rectangle, but the window is still 475 by 320. Judging by the left
// edge alone would take it for collapsed and move it back to 0.
TEST_F(PanelWindow, AWindowWithOnlyItsLeftAtOneIsNotTouched) {
    simhost::setGeometry(session.window(), {1, 320, 476, 0});
    drawFrame();
    EXPECT_EQ(geometryWrites(), 0);
    EXPECT_EQ(session.geometry(), (Geometry{1, 320, 476, 0}));
}

TEST_F(PanelWindow, HiddenFramesReadOnlyTheViewTypeAndShowingRefreshesBeforeDrawing) {
    drawFrame();
    simhost::setInt(viewTypeRef, 0);
    for (int k = 0; k < 3; ++k) {
        // Airspeed becomes 60, 61 and 62 over the hidden frames, so the frame that shows again
        // must read 62, not draw with a value kept from before.
        simhost::setFloat("sim/cockpit2/gauges/indicators/airspeed_kts_pilot", 60.0f + k);
        drawFrame();
        EXPECT_EQ(readNames(), std::vector<std::string>{"XPLMGetDatai " + refLabel(viewTypeRef)});
    }
    simhost::setInt(viewTypeRef, 1017);
    drawFrame();
    EXPECT_EQ(simhost::counters().dataReads, 31);
    // Zero stands for not found. It cannot be a real read's index, since a frame opens with the
    // graphics state call, so the check after the loop proves that the airspeed was read.
    size_t airspeedRead = 0;
    const auto& calls = simhost::trace();
    for (size_t k = 0; k < calls.size(); ++k) {
        if (calls[k].name == "XPLMGetDataf" &&
            calls[k].args[0].text ==
                refLabel("sim/cockpit2/gauges/indicators/airspeed_kts_pilot")) {
            airspeedRead = k;
            EXPECT_EQ(calls[k].result(), 62.0);
        }
    }
    EXPECT_GT(airspeedRead, 0u);
    EXPECT_LT(airspeedRead, firstIndexOf("glBegin"));
}

TEST(PanelSampling, MissingDatarefsAreSkippedEveryFrame) {
    HostSession session;
    // Both are removed before start(), because frames do no lookups of their own.
    simhost::removeDataref("sim/cockpit2/autopilot/flight_director_mode");
    simhost::removeDataref("sim/flightmodel/misc/slip");
    session.start();
    // This test uses start() instead of startPastTheSplash(), so it moves the clock on by hand
    // before drawing.
    simhost::setElapsedTime(20.0f);
    simhost::setInt(viewTypeRef, 1017);
    for (int frame = 0; frame < 2; ++frame) {
        simhost::resetCounters();
        session.drawFrame();
        // 31 less the two removed. The second frame shows that the skip holds beyond the first.
        EXPECT_EQ(simhost::counters().dataReads, 29);
        for (const simhost::TraceCall& call : simhost::trace()) {
            if (call.name.rfind("XPLMGetData", 0) == 0) {
                EXPECT_NE(call.args[0].text, "null") << call.line();
            }
        }
    }
    // This row comes last in the table, after both missing ones, and is still read once in each of
    // the two frames.
    EXPECT_EQ(simhost::readCount("sim/cockpit2/autopilot/flight_director_roll_deg"), 2);
}

// Without the view type there is nothing to read it through: a hidden frame reads nothing, a
// forced one the thirty others, and neither passes the host a null handle.
TEST(PanelSampling, WithoutTheViewTypeNoFrameReadsThroughANullHandle) {
    HostSession session;
    simhost::removeDataref(viewTypeRef);
    session.start();
    simhost::setElapsedTime(20.0f);
    // Hidden must come first: the session is shared by both passes, and the single press in the
    // second leaves the panel forced on.
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "forced on" : "hidden");
        if (forced) {
            session.press(reference::command::forceOn);
        }
        simhost::resetCounters();
        session.drawFrame();
        EXPECT_EQ(simhost::counters().dataReads, forced ? 30 : 0);
        for (const simhost::TraceCall& call : simhost::trace()) {
            if (call.name.rfind("XPLMGetData", 0) == 0) {
                EXPECT_NE(call.args[0].text, "null") << call.line();
            }
        }
    }
}

TEST(PanelSampling, AShortGearArrayLeavesTheOtherGearsAsTheyWere) {
    HostSession session;
    session.start();
    simhost::setElapsedTime(20.0f);
    simhost::setInt(viewTypeRef, 1017);
    const region::Region& down = region::gearLampDown;
    // Each call draws a new frame and counts the quads textured with the lit gear lamp, so it also
    // makes the module sample the array again.
    const auto lampsDown = [&] {
        return session.frame().quadsShowing(down.s0, down.t0, down.s1, down.t1).size();
    };
    const std::string gear = "sim/flightmodel2/gear/deploy_ratio";
    simhost::setFloatArray(gear, {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(lampsDown(), 3u);

    // Now the host holds one gear, up: only the first lamp goes out.
    simhost::setFloatArray(gear, {0.0f});
    // Three elements are requested and one arrives. The first lamp takes the new 0, while the
    // other two keep the 1.0 of the previous frame: 3 - 1 = 2.
    EXPECT_EQ(lampsDown(), 2u);
    for (const simhost::TraceCall& call : simhost::trace()) {
        if (call.name == "XPLMGetDatavf") {
            EXPECT_EQ(call.line(), "XPLMGetDatavf(" + refLabel(gear) + ", 0, 3) -> 1, 0");
        }
    }
}

// ---- Dragging ----

struct DragCase {
    const char* name;
    const char* scaleCommand; // one press from scale 1.0
    int downX, downY, dragX, dragY;
    // Moved by exactly the pointer's travel, with the size unchanged and no rounding yet.
    Geometry whileDragging;
    // Release divides left and bottom by the scale, drops the fraction, and places the window at
    // the stored origin times the scale, again without the fraction.
    Geometry afterRelease;
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class Dragging : public PanelWindow, public testing::WithParamInterface<DragCase> {};

TEST_P(Dragging, FollowsThePointerThenSnapsToThePanelRectangle) {
    const DragCase& c = GetParam();
    session.press(c.scaleCommand);
    EXPECT_EQ(session.mouse(c.downX, c.downY, 1), 1);
    EXPECT_EQ(session.mouse(c.dragX, c.dragY, 2), 1);
    EXPECT_EQ(session.geometry(), c.whileDragging);
    EXPECT_EQ(session.mouse(c.dragX, c.dragY, 3), 1);
    EXPECT_EQ(session.geometry(), c.afterRelease);
    // The stored origin holds: the next frame draws the panel where the window is.
    drawFrame();
    // Deriving the origin anew from the placed window would make it creep: 118 / 1.2 gives 98,
    // which places at 117.
    EXPECT_EQ(session.geometry(), c.afterRelease);
}

// Scale 1.2 is 1.2000000477 and 0.8 is 0.8000000119 in single precision: L = 120 stores x = 99
// (placed at 118), L = 100 at 0.8 stores 124 (placed at 99), L = -100 stores -83 (placed at -99).
const char* const larger = reference::command::larger;
const char* const smaller = reference::command::smaller;
// Windows are 570 by 384 at scale 1.2 and 380 by 256 at 0.8. In the last case the bottom edge
// 20000003 stores 25000003, which places at 20000002.
const DragCase workedDrags[] = {
    // name, command, down x, y, drag x, y, while dragging, after release
    {"Scale12", larger, 10, 10, 130, 10, {120, 384, 690, 0}, {118, 384, 688, 0}},
    {"Scale12Upwards", larger, 10, 10, 130, 70, {120, 444, 690, 60}, {118, 442, 688, 58}},
    {"Scale08", smaller, 10, 10, 110, 10, {100, 256, 480, 0}, {99, 256, 479, 0}},
    {"Scale12Negative", larger, 10, 10, -90, 10, {-100, 384, 470, 0}, {-99, 384, 471, 0}},
    // Far beyond 2^24 pixels, where a product in single precision would miss by several pixels:
    // L = 123456789 stores x = 102880653 (placed at 123456788), B = 30000001 stores 24999999
    // (placed at 29999999); at 0.8, L = -123456789 stores -154320983 (placed at -123456788).
    {"Scale12Far",
     larger,
     10,
     10,
     123456799,
     30000011,
     {123456789, 30000385, 123457359, 30000001},
     {123456788, 30000383, 123457358, 29999999}},
    {"Scale08FarNegative",
     smaller,
     10,
     10,
     -123456779,
     20000013,
     {-123456789, 20000259, -123456409, 20000003},
     {-123456788, 20000258, -123456408, 20000002}},
};
INSTANTIATE_TEST_SUITE_P(WorkedValues, Dragging, testing::ValuesIn(workedDrags),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelWindow, AClickWithoutMovingPutsTheWindowBackOnThePanel) {
    session.press(reference::command::larger);
    // The window is shifted by 50 both ways behind the module's back, while the stored origin
    // stays 0, 0. A release with no drag places it from that origin and does not adopt the shifted
    // position.
    simhost::setGeometry(session.window(), {50, 434, 620, 50});
    EXPECT_EQ(session.mouse(60, 60, 1), 1);
    EXPECT_EQ(session.mouse(60, 60, 3), 1);
    EXPECT_EQ(session.geometry(), (Geometry{0, 384, 570, 0}));
}

TEST_F(PanelWindow, DragsWithoutAButtonDownAndOtherStatusesDoNothing) {
    simhost::clearTrace();
    for (const int status : {2, 0, 4, -1}) {
        // Ignored statuses still return 1, so the click counts as handled even when nothing moves.
        EXPECT_EQ(session.mouse(200, 100, status), 1);
    }
    EXPECT_EQ(geometryWrites(), 0);
    // After a release a drag no longer moves the window.
    session.mouse(10, 10, 1);
    session.mouse(10, 10, 3);
    // No frame is drawn here to start a new trace, and the release just before may have written
    // the geometry, so the trace is emptied before the stray drag is judged.
    simhost::clearTrace();
    session.mouse(300, 10, 2);
    EXPECT_EQ(geometryWrites(), 0);
    EXPECT_EQ(session.geometry(), gaAtScaleOne);
}

} // namespace
