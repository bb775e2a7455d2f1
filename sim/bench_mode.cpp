// --bench: headless frames per second with each panel, and how much of a frame's CPU time the
// plug-in's draw callback takes.
#include "sim/headless.h"
#include "sim/modes.h"
#include "sim/scene.h"
#include "sim/stop_signals.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace sim {

namespace {

// A steady cruise after the splash; the panel shown, hidden by the view type, or switched.
constexpr const char* cruiseProfile = R"(
time,sim/cockpit2/gauges/indicators/airspeed_kts_pilot,sim/flightmodel/misc/h_ind,sim/flightmodel/position/theta,sim/flightmodel/position/phi,sim/flightmodel/position/magpsi,sim/cockpit2/gauges/indicators/vvi_fpm_pilot,sim/aircraft/view/acf_Vfe,sim/aircraft/view/acf_Vno,sim/aircraft/view/acf_Vne,sim/cockpit2/radios/indicators/nav1_has_dme,sim/cockpit2/radios/indicators/nav1_dme_distance_nm,sim/cockpit2/autopilot/flight_director_mode
0,123.5,4567,3,-12,87,500,85,129,163,1,12.3,1
)";

// Reads the process clock and the thread clock alike; callers subtract two readings of the same
// clock. 2 s and 500000000 ns come back as 2.5.
double cpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct BenchResult {
    double framesPerSecond = 0;
    double frameCpuMs = 0;    // every thread of the process, the renderer's included
    double callbackCpuMs = 0; // the main thread inside the plug-in's draw callback
};

// Flies the cruise once in a new Flight and fills result with averages over the measured frames.
// It divides by frames, so that must be above zero. False means the reason is already on stderr.
bool benchPanel(const Options& options, const char* extra, int frames, BenchResult& result) {
    ParseResult parsed = parseProfile(std::string(cruiseProfile) + extra, "<bench>");
    if (!parsed.ok) {
        std::fprintf(stderr, "lumora-sim: %s\n", parsed.error.text().c_str());
        return false;
    }
    const Profile& profile = parsed.profile;
    std::string error;
    // Declared before the flight, so the screen is open when the plug-in starts and is destroyed
    // only after the flight has stopped it.
    HeadlessScreen screen;
    if (!screen.open(profile.screenWidth, profile.screenHeight, error)) {
        std::fprintf(stderr, "lumora-sim: no headless OpenGL: %s\n", error.c_str());
        return false;
    }
    Flight flight(profile);
    if (!flight.start(flightOptions(options), error)) {
        std::fprintf(stderr, "lumora-sim: %s\n", error.c_str());
        return false;
    }
    double callback = 0;
    double cpu = 0;
    double wall = 0;
    const int warmUp = 20;
    for (int frame = 0; frame < warmUp + frames && stopSignal() == 0; ++frame) {
        // Simulated time starts at 12 s and steps a sixtieth per frame, however fast the frames
        // really go: with 600 frames it ends at 12 + 619 / 60, about 22.3 s. A command at time 0
        // in extra runs in the first of these calls, within the warm-up. The clocks are read after
        // the call, so its own cost is not counted.
        flight.advanceTo(12.0 + frame / 60.0);
        auto wallStart = std::chrono::steady_clock::now();
        double cpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        flight.drawScene();
        double callbackStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        flight.drawWindows();
        double callbackEnd = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        glFinish(); // the frame is done when the renderer is, as at a buffer swap
        if (frame >= warmUp) {
            callback += callbackEnd - callbackStart;
            cpu += cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
            wall +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        }
    }
    flight.stop();
    // A stop signal can end the loop early while these still divide by the full count, so the
    // caller must check stopSignal before it uses them. With 500 frames and 2 s of CPU time,
    // frameCpuMs is 2 * 1000 / 500 = 4.
    result.framesPerSecond = frames / wall;
    result.frameCpuMs = cpu * 1e3 / frames;
    result.callbackCpuMs = callback * 1e3 / frames;
    return true;
}

} // namespace

int runBench(const Options& options) {
    struct Row {
        const char* name;
        const char* extra;
    };
    // The scene row has to come first: the later rows subtract its frame CPU, and sceneCpu is 0
    // until it has run.
    const Row rows[] = {
        {"scene only", "view,0,1026\n"}, // the panel hidden: the callback collapses it
        {"GA", ""},
        {"Glass", "command,0,sim/view/lumora_select\n"},
    };
    std::printf("lumora-sim bench: 1024 x 768 headless, %d frames each\n", options.benchFrames);
    std::printf("%-11s %10s %14s %17s %15s %16s\n", "panel", "frames/s", "frame CPU ms",
                "callback CPU ms", "callback share", "panel CPU ms");
    double sceneCpu = 0;
    for (const Row& row : rows) {
        BenchResult result;
        if (!benchPanel(options, row.extra, options.benchFrames, result)) {
            return exitEnvironment;
        }
        if (stopSignal() != 0) {
            return stoppedStatus();
        }
        // The scene row is known by the v that begins its view line.
        if (row.extra[0] == 'v') {
            sceneCpu = result.frameCpuMs;
        }
        // With 3 ms for the scene, a panel row of 4.5 ms a frame and 0.9 ms in the callback shows
        // a share of 20% and a panel CPU of 1.5 ms.
        std::printf("%-11s %10.1f %14.3f %17.3f %14.1f%% %16.3f\n", row.name,
                    result.framesPerSecond, result.frameCpuMs, result.callbackCpuMs,
                    100.0 * result.callbackCpuMs / result.frameCpuMs, result.frameCpuMs - sceneCpu);
    }
    std::printf("frame CPU: every thread of the process, Mesa's renderer included; callback CPU: "
                "the main thread inside the plug-in's draw callback (its OpenGL calls included, "
                "their rasterising not); panel CPU: frame CPU above the scene-only frame.\n");
    return exitDone;
}

} // namespace sim
