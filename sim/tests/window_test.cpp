// lumora-sim --window under Xvfb: the panel dragged with the mouse and the commands sent with keys
// (both through xdotool), checked from the plug-in's window geometry and from a screenshot.
#include "sim/flightgear_profile.h"
#include "sim/image.h"
#include "sim/scene.h"
#include "sim/tests/process.h"
#include "sim/tests/responder.h"
#include "tests/support/required_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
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

    // The headless previewer's picture of the profile at this moment matches the screenshot.
    void expectSameAsHeadless(const Image& shot, const std::string& profileText, double at,
                              const std::string& name) {
        fs::path profile = work / (name + ".csv");
        std::ofstream(profile) << profileText;
        fs::path headlessPath = work / name;
        test::Finished headless =
            test::runProgram({LUMORA_SIM_EXE, "--quiet", "--xplane", LUMORA_SIM_XPLANE, "--profile",
                              profile.string(), "--fps", "4", "--at", std::to_string(at), "--out",
                              headlessPath.string()});
        ASSERT_EQ(headless.status, 0) << headless.output;
        Image expected;
        std::string error;
        ASSERT_TRUE(readPng(headlessPath.string(), expected, error)) << error;
        Comparison comparison = compareImages(expected, shot, 8);
        ASSERT_TRUE(comparison.sameSize);
        EXPECT_EQ(comparison.pixelsBeyond, 0) << "the window differs from " << headlessPath;
    }

    // The previewer's next line, or what stood in for it.
    std::string nextLine() { return previewer.readLine(timeoutMs).value_or("(nothing)"); }
    // The next line that does not report silence: a slow machine may take 2 s before the stream's
    // first datagram, or while the test draws its headless picture.
    std::string nextLineAfterAnySilence() {
        std::string line = nextLine();
        return line.starts_with("lumora-sim: nothing from ") ? nextLine() : line;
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
    expectSameAsHeadless(shot, std::string(steadyFlight) + sameActions, 12, "headless.png");

    xdo({"key", "Escape"});
    EXPECT_EQ(previewer.readLine(timeoutMs).value_or("(nothing)"),
              "panel window: left 192 top 314 right 645 bottom 96 (453 x 218)");
    EXPECT_EQ(previewer.wait(timeoutMs), 0);
}

struct Request {
    int32_t frequency = -1;
    int32_t index = -1;
};

// The requests for the plug-in's values that arrive within a short wait.
std::vector<Request> requests(test::Responder& simulator) {
    std::vector<Request> received;
    while (std::optional<std::vector<uint8_t>> request = simulator.receive(500)) {
        EXPECT_EQ(request->size(), 413u);
        if (request->size() == 413) {
            const std::vector<uint8_t>& r = *request;
            received.push_back({int32_t(r[5]) | int32_t(r[6]) << 8 | int32_t(r[7]) << 16,
                                int32_t(r[9]) | int32_t(r[10]) << 8 | int32_t(r[11]) << 16});
        }
        if (received.size() > 400) {
            break;
        }
    }
    return received;
}

// The last of the requests ask for each of the 40 values at this frequency (a slow run may have
// asked again for values not heard from before them).
void expectLastAskEvery(const std::vector<Request>& received, int32_t frequency) {
    ASSERT_GE(received.size(), 40u);
    std::vector<int32_t> indices;
    for (auto request = received.end() - 40; request != received.end(); ++request) {
        EXPECT_EQ(request->frequency, frequency);
        indices.push_back(request->index);
    }
    std::sort(indices.begin(), indices.end());
    for (int32_t k = 0; k < 40; ++k) {
        EXPECT_EQ(indices[static_cast<size_t>(k)], k);
    }
}

// The subscription index of each value the steady flight sets: the plug-in's datarefs in lookup
// order, the gear array's ten elements each one.
constexpr int32_t airspeedIndex = 6;
constexpr int32_t verticalSpeedIndex = 7;
constexpr int32_t headingIndex = 8;
constexpr int32_t altitudeIndex = 9;
constexpr int32_t rollIndex = 12;

TEST_F(WindowTest, ThePanelShowsASimulatorsLastValuesLive) {
    test::Responder simulator;
    const std::string source = "127.0.0.1:" + std::to_string(simulator.port());
    ASSERT_TRUE(previewer.start({LUMORA_SIM_EXE, "--window", "--xplane", LUMORA_SIM_XPLANE,
                                 "--connect", source, "--start", "12"},
                                {display, "LIBGL_ALWAYS_SOFTWARE=1"}));
    EXPECT_EQ(nextLine(), "lumora-sim: asked " + source + " for 40 values, 30 times a second");
    ASSERT_EQ(nextLine(), "lumora-sim: window ready (1024 x 768)");
    expectLastAskEvery(requests(simulator), 30);

    // The steady flight, then a malformed answer, then a new airspeed alone: the panel shows the
    // steady flight at the new airspeed.
    simulator.send(test::rrefAnswer({{airspeedIndex, 95.0f},
                                     {altitudeIndex, 3250.0f},
                                     {headingIndex, 200.0f},
                                     {verticalSpeedIndex, 400.0f},
                                     {rollIndex, 10.0f}}));
    EXPECT_EQ(nextLineAfterAnySilence(), "lumora-sim: receiving from " + source);
    std::vector<uint8_t> malformed = test::rrefAnswer({{airspeedIndex, 50.0f}});
    malformed.push_back(0);
    simulator.send(malformed);
    simulator.send(test::rrefAnswer({{airspeedIndex, 105.0f}}));
    EXPECT_EQ(askGeometry(), "panel window: left 0 top 320 right 475 bottom 0 (475 x 320)");
    expectSameAsHeadless(screenshot("live.png"), steadyFlight, 12, "live-expected.png");

    // Quitting ends every subscription.
    xdo({"key", "Escape"});
    EXPECT_EQ(nextLineAfterAnySilence(),
              "panel window: left 0 top 320 right 475 bottom 0 (475 x 320)");
    EXPECT_EQ(previewer.wait(timeoutMs), 0);
    expectLastAskEvery(requests(simulator), 0);
}

TEST_F(WindowTest, ASilentSimulatorIsNamedAskedAgainAndToldWhenThePreviewerStops) {
    test::Responder simulator;
    const std::string source = "127.0.0.1:" + std::to_string(simulator.port());
    ASSERT_TRUE(previewer.start(
        {LUMORA_SIM_EXE, "--window", "--xplane", LUMORA_SIM_XPLANE, "--connect", source},
        {display, "LIBGL_ALWAYS_SOFTWARE=1"}));
    EXPECT_EQ(nextLine(), "lumora-sim: asked " + source + " for 40 values, 30 times a second");
    ASSERT_EQ(nextLine(), "lumora-sim: window ready (1024 x 768)");
    expectLastAskEvery(requests(simulator), 30);
    EXPECT_EQ(nextLine(), "lumora-sim: nothing from " + source +
                              " for 2 s (is the simulator running on 127.0.0.1, taking UDP on "
                              "port " +
                              std::to_string(simulator.port()) +
                              "?); the panel keeps the last values");
    expectLastAskEvery(requests(simulator), 30); // asked again
    test::Finished title = test::runProgram(
        {xdotool, "search", "--name", "^lumora-sim: no data from " + source + "$"}, {display});
    EXPECT_EQ(title.status, 0) << "no window titled with the silence";

    // A kill, as from the desktop: the subscriptions end all the same.
    previewer.signal(SIGTERM);
    EXPECT_EQ(previewer.wait(timeoutMs), 128 + SIGTERM);
    expectLastAskEvery(requests(simulator), 0);
}

// With its output closed (lumora-sim ... | head -n2) the next status line stops the run, which
// still ends its subscriptions and removes its temporary folder.
TEST_F(WindowTest, AClosedOutputStopsALiveRunTheUsualWay) {
    test::Responder simulator;
    const std::string source = "127.0.0.1:" + std::to_string(simulator.port());
    const fs::path temporary = work / "closed-output-tmp";
    fs::remove_all(temporary);
    fs::create_directories(temporary);
    ASSERT_TRUE(previewer.start(
        {LUMORA_SIM_EXE, "--window", "--xplane", LUMORA_SIM_XPLANE, "--connect", source},
        {display, "LIBGL_ALWAYS_SOFTWARE=1", "TMPDIR=" + temporary.string()}));
    EXPECT_EQ(nextLine(), "lumora-sim: asked " + source + " for 40 values, 30 times a second");
    ASSERT_EQ(nextLine(), "lumora-sim: window ready (1024 x 768)");
    expectLastAskEvery(requests(simulator), 30);
    previewer.closeOutput();
    // The silence is reported after 2 s, to a pipe no one reads.
    EXPECT_EQ(previewer.wait(timeoutMs), 128 + SIGPIPE);
    expectLastAskEvery(requests(simulator), 0);
    EXPECT_TRUE(fs::is_empty(temporary));
}

// However the X display goes away under the window (the server ends, another client kills its
// connection or destroys the window), the simulator is told to stop sending and the previewer
// ends with the status of a missing display.
TEST_F(WindowTest, ALostDisplayStillEndsEverySubscription) {
    enum class Loss { ServerEnds, ConnectionKilled, WindowDestroyed };
    for (Loss loss : {Loss::WindowDestroyed, Loss::ConnectionKilled, Loss::ServerEnds}) {
        SCOPED_TRACE(static_cast<int>(loss));
        test::Responder simulator;
        const std::string source = "127.0.0.1:" + std::to_string(simulator.port());
        test::Child run;
        ASSERT_TRUE(run.start({LUMORA_SIM_EXE, "--window", "--xplane", LUMORA_SIM_XPLANE,
                               "--connect", source, "--start", "12"},
                              {display, "LIBGL_ALWAYS_SOFTWARE=1"}));
        ASSERT_EQ(run.readLine(timeoutMs).value_or("(nothing)"),
                  "lumora-sim: asked " + source + " for 40 values, 30 times a second");
        ASSERT_EQ(run.readLine(timeoutMs).value_or("(nothing)"),
                  "lumora-sim: window ready (1024 x 768)");
        expectLastAskEvery(requests(simulator), 30);
        if (loss == Loss::ServerEnds) {
            server.signal(SIGTERM);
        } else {
            xdo({"search", "--name", "^lumora-sim",
                 loss == Loss::ConnectionKilled ? "windowkill" : "windowclose"});
        }
        EXPECT_EQ(run.wait(timeoutMs), 2);
        expectLastAskEvery(requests(simulator), 0);
    }
}

TEST_F(WindowTest, ThePanelShowsFlightGearsLastValuesLive) {
    ASSERT_TRUE(previewer.start({LUMORA_SIM_EXE, "--window", "--xplane", LUMORA_SIM_XPLANE,
                                 "--listen-flightgear", "0", "--start", "12"},
                                {display, "LIBGL_ALWAYS_SOFTWARE=1"}));
    std::string listening = nextLine();
    const std::string prefix = "lumora-sim: listening for FlightGear on UDP port ";
    ASSERT_TRUE(listening.starts_with(prefix)) << listening;
    int port = std::stoi(listening.substr(prefix.size()));
    ASSERT_EQ(nextLine(), "lumora-sim: window ready (1024 x 768)");

    // A sample in a climbing turn, a bad line, then the same sample at a new airspeed.
    const std::string sample = "61.250,AIRSPEED,712.35,283.904,1412.50,280.000,7.912,-12.455,"
                               "0.000,1,0,0,0.6124,-0.3310,100.000,89.970,1,-10.612,0.1532,"
                               "-0.4000,1,3.240,2.950,1.000,1.000,1.000,29.970,0.000,0,158.0,1,1\n";
    auto withAirspeed = [&](const std::string& knots) {
        std::string line = sample;
        return line.replace(line.find("AIRSPEED"), 8, knots);
    };
    test::Responder flightGear;
    flightGear.sendTo(port, withAirspeed("64.802"));
    EXPECT_EQ(nextLineAfterAnySilence(),
              "lumora-sim: receiving from FlightGear on UDP port " + std::to_string(port));
    flightGear.sendTo(port, withAirspeed("50").substr(0, 40) + "\n");
    flightGear.sendTo(port, withAirspeed("88.5"));
    EXPECT_EQ(askGeometry(), "panel window: left 0 top 320 right 475 bottom 0 (475 x 320)");
    Image shot = screenshot("flightgear.png");

    // The same sample recorded and turned into a profile draws the same panel headless.
    std::string profile;
    std::string error;
    flightgear::ProfileOptions from;
    ASSERT_TRUE(flightgear::recordingToProfile(withAirspeed("88.5") +
                                                   withAirspeed("88.5").replace(0, 6, "81.250"),
                                               "live.csv", from, profile, error))
        << error;
    expectSameAsHeadless(shot, profile, 12, "flightgear-expected.png");

    xdo({"key", "Escape"});
    EXPECT_EQ(nextLineAfterAnySilence(),
              "panel window: left 0 top 320 right 475 bottom 0 (475 x 320)");
    EXPECT_EQ(previewer.wait(timeoutMs), 0);
}

} // namespace
} // namespace sim
