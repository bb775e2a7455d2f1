// lumora-sim --window under Xvfb: the panel dragged with the mouse and the commands sent with keys
// (both through xdotool), checked from the plug-in's window geometry and from a screenshot.
#include "sim/image.h"
#include "sim/scene.h"
#include "sim/tests/process.h"
#include "tests/support/required_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace sim {
namespace {

namespace fs = std::filesystem;

constexpr int screenWidth = 1024;
constexpr int screenHeight = 768;
constexpr int timeoutMs = 30000;

constexpr const char* steadyFlight = R"(
time,sim/cockpit2/gauges/indicators/airspeed_kts_pilot,sim/flightmodel/misc/h_ind,sim/flightmodel/position/magpsi,sim/cockpit2/gauges/indicators/vvi_fpm_pilot,sim/flightmodel/position/phi
0,105,3250,200,400,10
)";

// The same pilot's actions as a profile, for the headless rendering the screenshot must match.
// xdotool's screen rows count from the top; the host's y counts from the bottom (767 - row).
constexpr const char* sameActions = R"(
mouse,1,down,100,67
mouse,1,drag,300,167
mouse,1,up,300,167
command,2,sim/view/lumora_panel_larger
command,3,sim/view/lumora_select
)";

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        xvfb = test::findOnPath("Xvfb");
        SKIP_OR_FAIL_WITHOUT_TOOL(!xvfb.empty(), "Xvfb");
        xdotool = test::findOnPath("xdotool");
        import = test::findOnPath("import");
        ASSERT_FALSE(xdotool.empty()) << "the window test needs xdotool";
        ASSERT_FALSE(import.empty()) << "the window test needs ImageMagick's import";
        work = fs::path(LUMORA_WINDOW_OUT);
        fs::create_directories(work);

        // -noreset: the pointer keeps its place between xdotool's connections.
        ASSERT_TRUE(server.start({xvfb, "-displayfd", "3", "-noreset", "-nolisten", "tcp",
                                  "-screen", "0", "1024x768x24"},
                                 {}, 3));
        std::optional<std::string> number = server.readExtraLine(timeoutMs);
        ASSERT_TRUE(number) << "Xvfb did not start";
        display = "DISPLAY=:" + *number;
    }

    void xdo(const std::vector<std::string>& arguments) {
        std::vector<std::string> command{xdotool};
        command.insert(command.end(), arguments.begin(), arguments.end());
        test::Finished done = test::runProgram(command, {display});
        ASSERT_EQ(done.status, 0) << done.output;
    }

    // Asks the previewer for the panel window's geometry and reads its answer.
    std::string askGeometry() {
        xdo({"key", "i"});
        std::optional<std::string> line = previewer.readLine(timeoutMs);
        return line.value_or("(no answer)");
    }

    Image screenshot(const std::string& name) {
        fs::path path = work / name;
        test::Finished done =
            test::runProgram({import, "-window", "root", path.string()}, {display});
        EXPECT_EQ(done.status, 0) << done.output;
        Image image;
        std::string error;
        EXPECT_TRUE(readPng(path.string(), image, error)) << error;
        return image;
    }

    // Every pixel outside the window's rectangle shows the scene; most inside do not. At a
    // scale that is not whole the drawing ends within the next pixel right of and above the
    // rectangle (whose sizes are truncated), so that pixel may show the panel too.
    void expectPanelOnlyAt(const Image& shot, int left, int top, int right, int bottom) {
        ASSERT_EQ(shot.width, screenWidth);
        ASSERT_EQ(shot.height, screenHeight);
        int64_t strayOutside = 0;
        int64_t panelInside = 0;
        std::string firstStray;
        for (int row = 0; row < shot.height; ++row) {
            int y = screenHeight - 1 - row;
            Rgba scene = sceneColour(y, screenHeight, false);
            for (int x = 0; x < shot.width; ++x) {
                Rgba p = shot.at(x, row);
                bool isScene = p.r == scene.r && p.g == scene.g && p.b == scene.b;
                bool inside = x >= left && x < right && y >= bottom && y < top;
                bool edge = x >= left && x <= right && y >= bottom && y <= top;
                if (!edge && !isScene && strayOutside++ == 0) {
                    firstStray = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
                panelInside += inside && !isScene;
            }
        }
        EXPECT_EQ(strayOutside, 0) << "drawing outside the panel window, first at " << firstStray;
        EXPECT_GT(panelInside, int64_t(right - left) * (top - bottom) * 9 / 10);
    }

    std::string xvfb, xdotool, import, display;
    fs::path work;
    test::Child server;
    test::Child previewer;
};

TEST_F(WindowTest, ThePanelIsDraggedResizedAndSwitchedFromTheMouseAndKeys) {
    fs::path profile = work / "steady.csv";
    std::ofstream(profile) << steadyFlight;
    ASSERT_TRUE(previewer.start({LUMORA_SIM_EXE, "--window", "--xplane", LUMORA_SIM_XPLANE,
                                 "--profile", profile.string(), "--start", "12"},
                                {display, "LIBGL_ALWAYS_SOFTWARE=1"}));
    std::optional<std::string> ready = previewer.readLine(timeoutMs);
    ASSERT_EQ(ready.value_or("(nothing)"), "lumora-sim: window ready (1024 x 768)");

    EXPECT_EQ(askGeometry(), "panel window: left 0 top 320 right 475 bottom 0 (475 x 320)");
    expectPanelOnlyAt(screenshot("start.png"), 0, 320, 475, 0);

    // Down inside the panel, drag by (200, 100) up and right, release.
    xdo({"mousemove", "--sync", "100", "700"});
    xdo({"mousedown", "1"});
    xdo({"mousemove", "--sync", "200", "650"});
    xdo({"mousemove", "--sync", "300", "600"});
    xdo({"mouseup", "1"});
    EXPECT_EQ(askGeometry(), "panel window: left 200 top 420 right 675 bottom 100 (475 x 320)");

    // Larger re-anchors the origin at scale 1.2; select keeps it and takes the Glass size.
    xdo({"key", "equal"});
    EXPECT_EQ(askGeometry(), "panel window: left 192 top 480 right 762 bottom 96 (570 x 384)");
    xdo({"key", "g"});
    EXPECT_EQ(askGeometry(), "panel window: left 192 top 314 right 645 bottom 96 (453 x 218)");
    Image shot = screenshot("moved.png");
    expectPanelOnlyAt(shot, 192, 314, 645, 96);

    // The window shows what the headless previewer draws after the same actions.
    fs::path actions = work / "same-actions.csv";
    std::ofstream(actions) << steadyFlight << sameActions;
    fs::path headlessPath = work / "headless.png";
    test::Finished headless = test::runProgram(
        {LUMORA_SIM_EXE, "--quiet", "--xplane", LUMORA_SIM_XPLANE, "--profile", actions.string(),
         "--fps", "4", "--at", "12", "--out", headlessPath.string()});
    ASSERT_EQ(headless.status, 0) << headless.output;
    Image expected;
    std::string error;
    ASSERT_TRUE(readPng(headlessPath.string(), expected, error)) << error;
    Comparison comparison = compareImages(expected, shot, 8);
    ASSERT_TRUE(comparison.sameSize);
    EXPECT_EQ(comparison.pixelsBeyond, 0) << "the window differs from " << headlessPath;

    xdo({"key", "Escape"});
    EXPECT_EQ(previewer.readLine(timeoutMs).value_or("(nothing)"),
              "panel window: left 192 top 314 right 645 bottom 96 (453 x 218)");
    EXPECT_EQ(previewer.wait(timeoutMs), 0);
}

} // namespace
} // namespace sim
