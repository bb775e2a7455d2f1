// A simulator with the module loaded, its atlas uploaded and the panel shown (view type 1017, the
// first frame drawn and the splash's ten seconds over), for tests that read what a frame draws.
#pragma once

#include "host/draw_records.h"
#include "host/module_loader.h"
#include "plugin/render/atlas_regions.h"
#include "tests/support/reference_interface.h"
#include "tests/support/reference_regions.h"
#include "tests/support/sim_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace paneltest {

// The names of the simulator values the panels read.
namespace ref = reference::dataref;

namespace command = reference::command;

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh host with the given screen, the simulator's datarefs and view type 1017; then the
    // module loaded from a fresh copy and started, its atlas read from the test's folder.
    void startModule(int screenWidth = 1024, int screenHeight = 768);
    // Stops the module and starts a fresh one on another screen (read once at start-up).
    void restartWithScreen(int width, int height);

    // One frame (every window's draw callback) and the picture it drew.
    simhost::DrawRecords drawFrame();
    // The texture name the module's atlas was uploaded as.
    uint32_t atlasTexture() const { return texture; }
    void press(const char* commandName);

    simhost::Module module;
    // The host's elapsed time at the module's start and first frame.
    static constexpr float firstFrameTime = 40.0f;
    // When true, startModule draws the first frame and moves the clock ten seconds on, past the
    // splash; a test of the splash itself sets it false before SetUp.
    bool pastTheSplash = true;

private:
    std::unique_ptr<hosttest::SimFolder> folder;
    uint32_t texture = 0;
};

// The quads showing the region at rest, in drawing order.
std::vector<simhost::Quad> quadsOf(const simhost::DrawRecords& frame, const region::Region& r);
// The one quad showing the region; fails the test (and returns an empty quad) otherwise.
simhost::Quad onlyQuadOf(const simhost::DrawRecords& frame, const region::Region& r);

// A quad's place as drawn before any rotation: bottom-left corner and size, panel units with the
// panel origin included.
struct PlacedRect {
    double x, y, w, h;
    bool operator==(const PlacedRect&) const = default;
};
PlacedRect placedRect(const simhost::Quad& quad);
void PrintTo(const PlacedRect& rect, std::ostream* out);

// The deepest the matrix stack went in the calls, counting from zero at their start.
int deepestMatrixLevel(const std::vector<simhost::TraceCall>& calls);

} // namespace paneltest
