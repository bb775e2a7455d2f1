// The draw callback's frame, with OpenGL going to a sink that only counts calls: time per frame,
// and per frame the heap allocations (target 0), the dataref reads (31 shown, 1 hidden) and the
// GL and host calls. One scenario per frame kind: add a function that poses the
// simulator and a BENCHMARK_CAPTURE line.
#include "host/module_loader.h"
#include "host/sim_host.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

// ---- allocation counting ------------------------------------------------------------------------
// Every operator new and every malloc of the process, the module's and the host's included.

namespace {
std::atomic<int64_t> allocationCount{0};
} // namespace

extern "C" int64_t countGlSinkCalls(); // bench/gl_sink.cpp

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void __libc_free(void* pointer);

void* malloc(size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
}

void* operator new(size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* pointer = __libc_malloc(size == 0 ? 1 : size)) {
        return pointer;
    }
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
void operator delete(void* pointer) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer) noexcept {
    __libc_free(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
    __libc_free(pointer);
}

namespace {

// ---- the simulator ------------------------------------------------------------------------------

const char* const viewTypeRef = "sim/graphics/view/view_type";

// A small valid atlas in a simulator folder of our own, the working directory of the run.
void prepareSimulatorFolder() {
    char pattern[] = "/tmp/lumora-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    const std::filesystem::path folder = pattern;
    std::filesystem::create_directories(folder / "Resources" / "Plugins");
    std::ofstream atlas(folder / "Resources" / "Plugins" / "Lumora.tga", std::ios::binary);
    const unsigned char file[18 + 3] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0};
    atlas.write(reinterpret_cast<const char*>(file), sizeof file);
    atlas.close();
    std::filesystem::current_path(folder);
}

// A climbing turn on the approach: every needle off its rest, a marker and the gear lit.
void poseGaFlight() {
    simhost::setInt(viewTypeRef, 1017);
    simhost::setFloat("sim/cockpit2/gauges/indicators/airspeed_kts_pilot", 112.5f);
    simhost::setFloat("sim/cockpit2/gauges/indicators/vvi_fpm_pilot", 650.0f);
    simhost::setFloat("sim/flightmodel/position/magpsi", 274.2f);
    simhost::setFloat("sim/flightmodel/misc/h_ind", 2480.0f);
    simhost::setFloat("sim/cockpit2/autopilot/heading_dial_deg_mag_pilot", 280.0f);
    simhost::setFloat("sim/flightmodel/position/theta", 4.5f);
    simhost::setFloat("sim/flightmodel/position/phi", -12.0f);
    simhost::setFloat("sim/flightmodel/misc/turnrate_roll2", -9.0f);
    simhost::setFloat("sim/flightmodel/misc/slip", 0.4f);
    simhost::setFloat("sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot", 29.92f);
    simhost::setInt("sim/cockpit2/radios/indicators/middle_marker_lit", 1);
    simhost::setFloatArray("sim/flightmodel2/gear/deploy_ratio", std::vector<float>(10, 1.0f));
}

// The same flight on the Glass panel, with the flight director, the DME and the speed bands.
void poseGlassFlight() {
    poseGaFlight();
    simhost::setInt("sim/cockpit2/autopilot/flight_director_mode", 2);
    simhost::setFloat("sim/cockpit2/autopilot/flight_director_pitch_deg", 3.0f);
    simhost::setFloat("sim/cockpit2/autopilot/flight_director_roll_deg", -8.0f);
    simhost::setFloat("sim/aircraft/view/acf_Vfe", 85.0f);
    simhost::setFloat("sim/aircraft/view/acf_Vno", 129.0f);
    simhost::setFloat("sim/aircraft/view/acf_Vne", 163.0f);
    simhost::setInt("sim/cockpit2/radios/indicators/nav1_has_dme", 1);
    simhost::setFloat("sim/cockpit2/radios/indicators/nav1_dme_distance_nm", 7.4f);
    simhost::setFloat("sim/cockpit2/radios/indicators/nav1_dme_time_min", 3.95f);
    simhost::setFloat("sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot", -0.6f);
    simhost::setFloat("sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot", 0.3f);
    simhost::pressCommand("sim/view/lumora_select");
}

// The same flight in a view without the panel.
void poseHiddenFrame() {
    poseGaFlight();
    simhost::setInt(viewTypeRef, 1000);
}

// ---- the frame ----------------------------------------------------------------------------------

void measureFrame(benchmark::State& state, void (*pose)()) {
    simhost::reset();
    simhost::defineSimulatorDatarefs();
    simhost::setElapsedTime(60.0f); // past the splash
    simhost::Module module = simhost::loadModule(LUMORA_MODULE_PATH);
    if (!module.loaded() || module.start() != 1) {
        state.SkipWithError(module.error().c_str());
        return;
    }
    pose();
    const XPLMWindowID window = simhost::windows().at(0);
    const simhost::WindowInfo info = *simhost::window(window);
    info.draw(window, info.refcon); // settles the window's placement

    simhost::setRecording(false);
    simhost::resetCounters();
    const int64_t glCallsBefore = countGlSinkCalls();
    const int64_t allocationsBefore = allocationCount.load();
    for (auto _ : state) {
        info.draw(window, info.refcon);
    }
    const int64_t allocations = allocationCount.load() - allocationsBefore;
    const int64_t glCalls = countGlSinkCalls() - glCallsBefore;
    const simhost::Counters counted = simhost::counters();
    simhost::setRecording(true);

    const auto perFrame = [&](double total) {
        return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    };
    state.counters["allocations"] = perFrame(static_cast<double>(allocations));
    state.counters["datarefReads"] = perFrame(static_cast<double>(counted.dataReads));
    state.counters["glCalls"] = perFrame(static_cast<double>(glCalls));
    state.counters["hostCalls"] = perFrame(static_cast<double>(counted.hostCalls));
    module.stop();
}

BENCHMARK_CAPTURE(measureFrame, shownGa, poseGaFlight);
BENCHMARK_CAPTURE(measureFrame, shownGlass, poseGlassFlight);
BENCHMARK_CAPTURE(measureFrame, hidden, poseHiddenFrame);

} // namespace

int main(int argc, char** argv) {
    prepareSimulatorFolder();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
