/*
 * Gives each panel test a freshly loaded module with a small atlas, and offers helpers that
 * measure what a frame drew. SetUp creates the folder and calls startModule, which prepares the
 * host, starts the module and notes its texture name. Tests then alternate between setting
 * datarefs or pressing commands and calling drawFrame, whose records the quad helpers search.
 */
#include "tests/support/panel_fixture.h"

#include "host/sim_host.h"
#include "tests/support/host_rules.h"
#include "tests/support/tga_files.h"

#include <algorithm>
#include <ostream>

namespace paneltest {

void PanelTest::SetUp() {
    folder = std::make_unique<hosttest::SimFolder>();
    // The frame's drawing does not depend on the pixels: a 2 x 2 atlas will do.
    folder->writeAtlas(hosttest::tgaFile(2, 2, 2, 24, hosttest::patternPixels(2, 2, 3)));
    startModule();
}

void PanelTest::startModule(int screenWidth, int screenHeight) {
    simhost::reset();
    hosttest::failTestOnHostViolations();
    simhost::setScreenSize(screenWidth, screenHeight);
    simhost::defineSimulatorDatarefs();
    simhost::setInt(ref::viewType, 1017);
    // The simulator has loaded the flight by the module's first frame.
    simhost::setElapsedTime(firstFrameTime);
    module = simhost::loadModule(LUMORA_MODULE_PATH);
    ASSERT_TRUE(module.loaded()) << module.error();
    ASSERT_EQ(module.start(), 1);
    // Cleared so that a restart cannot pass the check below with the texture name of the previous
    // load.
    texture = 0;
    for (const simhost::TraceCall& call : simhost::trace()) {
        if (call.name == "XPLMGenerateTextureNumbers") {
            texture = static_cast<uint32_t>(call.result(0));
        }
    }
    ASSERT_NE(texture, 0u) << "the atlas was not uploaded";
    if (pastTheSplash) {
        // The first frame starts the splash's ten seconds; the test's frames come after them.
        simhost::drawWindows();
        simhost::setElapsedTime(firstFrameTime + 10.0f);
    }
}

// The old module is stopped and released before startModule resets the host under it. The folder
// is kept, so the same atlas serves the new load.
void PanelTest::restartWithScreen(int width, int height) {
    module.stop();
    module = simhost::Module();
    startModule(width, height);
}

void PanelTest::TearDown() {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so there may be no loaded
    // module to stop.
    if (module.loaded()) {
        module.stop();
    }
    module = simhost::Module();
    folder.reset();
}

simhost::DrawRecords PanelTest::drawFrame() {
    simhost::clearTrace();
    simhost::drawWindows();
    return simhost::readDrawRecords();
}

void PanelTest::press(const char* commandName) {
    const simhost::CommandRun run = simhost::pressCommand(commandName);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(run.handlersCalled, 1) << commandName;
}

std::vector<simhost::Quad> quadsOf(const simhost::DrawRecords& frame, const region::Region& r) {
    return frame.quadsShowing(r.s0, r.t0, r.s1, r.t1);
}

simhost::Quad onlyQuadOf(const simhost::DrawRecords& frame, const region::Region& r) {
    const std::vector<simhost::Quad> quads = quadsOf(frame, r);
    EXPECT_EQ(quads.size(), 1u) << r.name;
    // With no match the expectation has already failed, and an empty quad lets the caller continue
    // without reading past the end.
    return quads.empty() ? simhost::Quad{} : quads.front();
}

PlacedRect placedRect(const simhost::Quad& quad) {
    // Takes the extremes over all corners, so their order does not matter: corners (10, 20), (40,
    // 20), (40, 50) and (10, 50) give x 10, y 20, w 30, h 30.
    double left = quad.vertices[0].x, right = left, bottom = quad.vertices[0].y, top = bottom;
    for (const simhost::Point& p : quad.vertices) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    return {left, bottom, right - left, top - bottom};
}

void PrintTo(const PlacedRect& rect, std::ostream* out) {
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.w << " x " << rect.h << ")";
}

// Depth is counted from the start of the given calls, not from the real stack: push, push, pop,
// push gives 2.
int deepestMatrixLevel(const std::vector<simhost::TraceCall>& calls) {
    int level = 0;
    int deepest = 0;
    for (const simhost::TraceCall& call : calls) {
        if (call.name == "glPushMatrix") {
            deepest = std::max(deepest, ++level);
        } else if (call.name == "glPopMatrix") {
            --level;
        }
    }
    return deepest;
}

} // namespace paneltest
