// The six commands, driven through the test host as the simulator runs them, and seen only
// through what the host sees: the window's geometry and what the next frame draws.
#include "host/draw_records.h"
#include "host/module_loader.h"
#include "host/sim_host.h"
#include "tests/support/reference_interface.h"
#include "tests/support/reference_regions.h"
#include "tests/support/sim_folder.h"
#include "tests/support/tga_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace simhost {
// Geometry in failure messages, in the host's order.
void PrintTo(const Geometry& g, std::ostream* out) {
    *out << "(left " << g.left << ", top " << g.top << ", right " << g.right << ", bottom "
         << g.bottom << ")";
}
} // namespace simhost

namespace {

using simhost::Geometry;

using reference::command::forceOn;
using reference::command::larger;
using reference::command::select;
using reference::command::smaller;
using reference::command::toggle;
using reference::command::transparency;

// The scale ladder as stored in single precision, bottom to top.
constexpr double scaleLadder[] = {0.6000000238418579, 0.800000011920929,  1.0,
                                  1.2000000476837158, 1.4000000953674316, 1.6000001430511475,
                                  1.8000001907348633, 2.000000238418579};

// What one frame shows of the panel.
struct Frame {
    // The optional fields below stay empty when the frame has no matching call or quad, so a
    // hidden panel can be told from one drawn at zero.
    simhost::DrawRecords records;
    std::optional<double> scale;            // the panel's glScalef factor
    std::optional<simhost::Point> gaOrigin; // where the GA background's bottom-left corner is
    bool drawsGa = false;
    bool drawsGlass = false;
    std::optional<float> gaOpacity; // the GA background's alpha
};

// Returns null when no quad in the frame shows exactly this region. Otherwise the pointer leads
// into the records, which must outlive it.
const simhost::Quad* quadOf(const simhost::DrawRecords& records, const region::Region& r) {
    return records.findQuad(r.s0, r.t0, r.s1, r.t1);
}

// Each test gets a freshly reset host with the plugin loaded and started, presses commands, then
// compares the window's geometry and a newly drawn frame with the expected numbers.
class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 1 x 1 atlas: what the commands change does not depend on the pictures.
        folder.writeAtlas(hosttest::tgaFile(2, 1, 1, 24, {9, 9, 9}));
        // The reset comes before the datarefs are defined, and these are in place before the
        // module starts.
        simhost::reset();
        simhost::defineSimulatorDatarefs();
        // With this view type the panel is drawn; a test further down sets 1019, which hides it.
        simhost::setInt("sim/graphics/view/view_type", 1017);
        simhost::setElapsedTime(20.0f);
        module = simhost::loadModule(LUMORA_MODULE_PATH);
        // A failed ASSERT here makes the test body be skipped, but TearDown still runs, which is
        // why TearDown asks whether the module was loaded.
        ASSERT_TRUE(module.loaded()) << module.error();
        ASSERT_EQ(module.start(), 1);
        ASSERT_EQ(simhost::windows().size(), 1u);
        window = simhost::windows()[0];
    }

    void TearDown() override {
        // A test that stops the module itself sets the flag, so that the module is not stopped
        // twice.
        if (module.loaded() && !stopped) {
            module.stop();
        }
        // The module is let go after its stop and while the folder still exists, since members are
        // destroyed only after TearDown.
        module = simhost::Module();
    }

    Geometry geometry() const { return simhost::geometry(window); }

    // Requires that exactly one handler ran and that it returned 0. A failed ASSERT leaves only
    // this helper, so the calling test goes on.
    void press(const char* command) {
        const simhost::CommandRun run = simhost::pressCommand(command);
        ASSERT_EQ(run.handlersCalled, 1) << command;
        ASSERT_EQ(run.lastResult, 0) << command;
    }

    void pressTimes(const char* command, int times) {
        for (int i = 0; i < times; ++i) {
            press(command);
        }
    }

    // Drags the window by its bottom-left pixel so that it ends with this left and bottom edge.
    void dragWindowTo(int left, int bottom) {
        // The pointer takes hold of the corner pixel itself, so the corner ends where the pointer
        // ends, with no offset to add. The last arguments are the SDK's mouse down, drag and up,
        // in the order of a real drag.
        const Geometry g = geometry();
        simhost::sendMouse(window, g.left, g.bottom, 1);
        simhost::sendMouse(window, left, bottom, 2);
        simhost::sendMouse(window, left, bottom, 3);
    }

    Frame drawFrame() {
        // Clearing first keeps earlier calls out of the records. The trace is left filled
        // afterwards, so a test can also compare the frame's text.
        simhost::clearTrace();
        simhost::drawWindows();
        Frame frame;
        frame.records = simhost::readDrawRecords();
        // Only the first glScalef counts; later ones in the same frame are ignored.
        for (const simhost::TraceCall& call : simhost::trace()) {
            if (call.name == "glScalef") {
                frame.scale = call.arg(0);
                break;
            }
        }
        if (const simhost::Quad* background = quadOf(frame.records, region::gaBackground)) {
            frame.drawsGa = true;
            // The vertex is in panel units, before the scale is applied: at scale 1.2 an origin of
            // x = 80 belongs to a window whose left edge is 96.
            frame.gaOrigin = background->vertices[1]; // drawn from the bottom-right, then left
            frame.gaOpacity = background->colour.a;
        }
        frame.drawsGlass = quadOf(frame.records, region::glassFace) != nullptr;
        return frame;
    }

    hosttest::SimFolder folder;
    simhost::Module module;
    XPLMWindowID window = nullptr;
    bool stopped = false;
};

void expectGaOrigin(const Frame& frame, double x, double y) {
    // Stops before the optional is read if the background was not drawn.
    ASSERT_TRUE(frame.gaOrigin);
    EXPECT_EQ(frame.gaOrigin->x, x);
    EXPECT_EQ(frame.gaOrigin->y, y);
}

TEST_F(CommandsTest, AreCreatedInTableOrderWithTheirDescriptions) {
    const std::vector<simhost::CommandInfo> created = simhost::commands();
    ASSERT_EQ(created.size(), std::size(reference::commands));
    for (size_t i = 0; i < created.size(); ++i) {
        EXPECT_EQ(created[i].name, reference::commands[i].name);
        EXPECT_EQ(created[i].description, reference::commands[i].description);
        EXPECT_EQ(created[i].handlers, 1);
    }
}

TEST_F(CommandsTest, BeginAndContinuePhasesChangeNothingAndEveryPhaseReturnsZero) {
    dragWindowTo(100, 50);
    // This frame fills the trace that is kept as frameBefore. The frame drawn after the two phases
    // must give the same text, call for call.
    drawFrame();
    const Geometry before = geometry();
    const std::string frameBefore = simhost::traceText();
    for (const reference::Command& row : reference::commands) {
        const char* command = row.name;
        SCOPED_TRACE(command);
        for (const XPLMCommandPhase phase : {0, 1}) {
            const simhost::CommandRun run = simhost::runCommand(command, phase);
            EXPECT_EQ(run.handlersCalled, 1);
            EXPECT_EQ(run.lastResult, 0);
            EXPECT_EQ(geometry(), before);
        }
    }
    drawFrame();
    EXPECT_EQ(simhost::traceText(), frameBefore);
    // The end phase runs last, after the comparison, because it is the phase in which the commands
    // take effect.
    for (const reference::Command& row : reference::commands) {
        const char* command = row.name;
        EXPECT_EQ(simhost::runCommand(command, 2).lastResult, 0) << command;
    }
}

TEST_F(CommandsTest, LargerThenSmallerReanchorsTheOriginInPanelUnits) {
    dragWindowTo(100, 50);
    expectGaOrigin(drawFrame(), 100, 50);

    press(larger);
    // The origin falls by a fifth, from (100, 50) to (80, 40), and the window's corner is that
    // times 1.2, so (96, 48). Adding 475 x 1.2 = 570 and 320 x 1.2 = 384 gives right 666 and top
    // 432.
    EXPECT_EQ(geometry(), (Geometry{96, 432, 666, 48}));
    Frame frame = drawFrame();
    EXPECT_EQ(frame.scale, 1.2000000476837158);
    expectGaOrigin(frame, 80, 40);

    // Back to exactly 1.0, but not to where the panel started.
    press(smaller);
    // The way back adds a fifth of the smaller value, 80 + 16 = 96 and 40 + 8 = 48, so the pair of
    // commands does not restore 100 and 50.
    EXPECT_EQ(geometry(), (Geometry{96, 368, 571, 48}));
    frame = drawFrame();
    EXPECT_EQ(frame.scale, 1.0);
    expectGaOrigin(frame, 96, 48);
}

TEST_F(CommandsTest, LargerAtTheTopOfTheLadderOnlyReappliesTheGeometry) {
    // The panel starts at 1.0, the third of eight rungs, so five presses reach the top.
    pressTimes(larger, 5);
    ASSERT_EQ(drawFrame().scale, 2.000000238418579);
    // At scale 2.0000002384 a left edge of 201 is x = 100, a bottom of 101 is y = 50.
    dragWindowTo(201, 101);
    expectGaOrigin(drawFrame(), 100, 50);

    // This geometry is deliberately wrong. Without it a command that did nothing would pass, since
    // the scale and origin stay the same.
    simhost::setGeometry(window, Geometry{5, 6, 7, 8});
    press(larger);
    // Left is 100 x 2 = 200 and bottom 50 x 2 = 100; the 950 x 640 panel then gives right 1150 and
    // top 740.
    EXPECT_EQ(geometry(), (Geometry{200, 740, 1150, 100}));
    const Frame frame = drawFrame();
    EXPECT_EQ(frame.scale, 2.000000238418579);
    expectGaOrigin(frame, 100, 50);
}

TEST_F(CommandsTest, SmallerAtTheBottomOfTheLadderOnlyReappliesTheGeometry) {
    pressTimes(smaller, 2);
    ASSERT_EQ(drawFrame().scale, 0.6000000238418579);
    simhost::setGeometry(window, Geometry{5, 6, 7, 8});
    press(smaller);
    EXPECT_EQ(geometry(), (Geometry{0, 192, 285, 0}));
    EXPECT_EQ(drawFrame().scale, 0.6000000238418579);
}

struct PanelSize {
    int width;
    int height;
};

// trunc(size x scale) at each rung, bottom to top.
constexpr PanelSize gaSizes[] = {{285, 192}, {380, 256}, {475, 320}, {570, 384},
                                 {665, 448}, {760, 512}, {855, 576}, {950, 640}};
// Truncation shows here: 378 x 0.6 is 226.8 and gives 226, where rounding would give 227.
constexpr PanelSize glassSizes[] = {{226, 109}, {302, 145}, {378, 182}, {453, 218},
                                    {529, 254}, {604, 291}, {680, 327}, {756, 364}};

// Both panels share one scale, so the Glass pass starts from whatever the GA pass leaves behind.
TEST_F(CommandsTest, TheLadderHasTheSameEightScalesUpAndDownForBothPanels) {
    for (const bool glass : {false, true}) {
        SCOPED_TRACE(glass ? "Glass" : "GA");
        const PanelSize* sizes = glass ? glassSizes : gaSizes;
        if (glass) {
            press(select);
        }
        pressTimes(smaller, 2); // from 1.0 to the bottom
        auto expectRung = [&](int rung) {
            SCOPED_TRACE(rung);
            // The origin stays at 0, so top and right are simply the height and width. The
            // ladder's exact values matter: 475 x 1.4000000953674316 truncates to 665, while the
            // nearest float to 1.4 lies just below it and would give 664.
            EXPECT_EQ(geometry(), (Geometry{0, sizes[rung].height, sizes[rung].width, 0}));
            EXPECT_EQ(drawFrame().scale, scaleLadder[rung]);
        };
        expectRung(0);
        for (int rung = 1; rung < 8; ++rung) {
            press(larger);
            expectRung(rung);
        }
        for (int rung = 6; rung >= 0; --rung) {
            press(smaller);
            expectRung(rung);
        }
        // Leaves the scale where the next pass expects it, since that pass takes two steps down to
        // reach the bottom.
        pressTimes(larger, 2); // back to 1.0
    }
}

TEST_F(CommandsTest, SelectSwitchesPanelsAndResizesTheWindowInPlace) {
    dragWindowTo(100, 50);
    press(larger); // scale 1.2000000477, x = 80, y = 40
    press(select);
    // Left and bottom stay at 96 and 48. The Glass size at this scale is 453 x 218, so right is
    // 549 and top 266.
    EXPECT_EQ(geometry(), (Geometry{96, 266, 549, 48}));
    Frame frame = drawFrame();
    EXPECT_TRUE(frame.drawsGlass);
    EXPECT_FALSE(frame.drawsGa);
    EXPECT_EQ(frame.scale, 1.2000000476837158);

    press(select);
    EXPECT_EQ(geometry(), (Geometry{96, 432, 666, 48}));
    frame = drawFrame();
    EXPECT_TRUE(frame.drawsGa);
    EXPECT_FALSE(frame.drawsGlass);
    expectGaOrigin(frame, 80, 40);
}

TEST_F(CommandsTest, TransparencyStepsDownToAboutThreeTenthsThenWrapsToOpaque) {
    // Each value is the one before less 0.1 in single precision, so the error builds up and the
    // fifth is 0.49999991, not 0.5. The ninth entry shows that the cycle starts again after the
    // wrap.
    const float cycle[] = {
        0.8999999761581421f,  0.7999999523162842f, 0.6999999284744263f, 0.5999999046325684f,
        0.49999991059303284f, 0.3999999165534973f, 0.2999999225139618f, 1.0f,
        0.8999999761581421f};
    EXPECT_EQ(drawFrame().gaOpacity, 1.0f);
    for (const float opacity : cycle) {
        press(transparency);
        EXPECT_EQ(drawFrame().gaOpacity, opacity);
    }
}

TEST_F(CommandsTest, OnOffWhileForcedOnTakesEffectOnlyOnceForceIsOff) {
    press(forceOn);
    press(toggle); // hidden by the toggle, but forced on
    Frame frame = drawFrame();
    EXPECT_TRUE(frame.drawsGa);
    EXPECT_EQ(geometry(), (Geometry{0, 320, 475, 0}));

    // A second press takes the force off, and the earlier toggle now shows: nothing is drawn and
    // the window shrinks to a single point at (1, 1).
    press(forceOn);
    frame = drawFrame();
    EXPECT_FALSE(frame.drawsGa);
    EXPECT_EQ(geometry(), (Geometry{1, 1, 1, 1}));

    press(toggle);
    frame = drawFrame();
    EXPECT_TRUE(frame.drawsGa);
    EXPECT_EQ(geometry(), (Geometry{0, 320, 475, 0}));
}

TEST_F(CommandsTest, ForceOnShowsThePanelInAViewTypeThatHidesIt) {
    simhost::setInt("sim/graphics/view/view_type", 1019);
    // The frame is drawn before the geometry is read, because setting the dataref alone does not
    // run the plugin.
    EXPECT_FALSE(drawFrame().drawsGa);
    EXPECT_EQ(geometry(), (Geometry{1, 1, 1, 1}));
    press(forceOn);
    EXPECT_TRUE(drawFrame().drawsGa);
    EXPECT_EQ(geometry(), (Geometry{0, 320, 475, 0}));
}

TEST_F(CommandsTest, NoCommandReachesItsHandlerAfterShutDown) {
    module.stop();
    // Tells TearDown that the stop has already been done.
    stopped = true;
    for (const reference::Command& row : reference::commands) {
        const char* command = row.name;
        SCOPED_TRACE(command);
        for (const XPLMCommandPhase phase : {0, 1, 2}) {
            EXPECT_EQ(simhost::runCommand(command, phase).handlersCalled, 0);
        }
    }
    for (const simhost::CommandInfo& info : simhost::commands()) {
        EXPECT_EQ(info.handlers, 0) << info.name;
    }
}

} // namespace
