// The draw callback's frame, with OpenGL going to a sink that only counts calls: time per frame,
// and per frame the heap allocations (target 0), the dataref reads (31 shown, 1 hidden) and the
// GL and host calls. One scenario per frame kind: add a function that poses the
// simulator and a BENCHMARK_CAPTURE line.
#include "bench/approach_flight.h"
#include "host/module_loader.h"
#include "host/sim_host.h"
#include "tests/support/allocation_counter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int64_t countGlSinkCalls(); // bench/gl_sink.cpp

namespace {

// ---- the simulator ------------------------------------------------------------------------------

const char* const viewTypeRef = "sim/graphics/view/view_type";

// A climbing turn on the approach: every needle off its rest, a marker and the gear lit.
void poseGaFlight() {
    benchsupport::applySettings(benchsupport::gaApproach);
    benchsupport::lowerGear();
}

// The same flight on the Glass panel, with the flight director, the DME and the speed bands.
void poseGlassFlight() {
    poseGaFlight();
    benchsupport::applySettings(benchsupport::glassApproach);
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
    simhost::setElapsedTime(60.0f); // the flight loaded
    simhost::Module module = simhost::loadModule(LUMORA_MODULE_PATH);
    if (!module.loaded() || module.start() != 1) {
        state.SkipWithError(module.error().c_str());
        return;
    }
    pose();
    const XPLMWindowID window = simhost::windows().at(0);
    const simhost::WindowInfo info = *simhost::window(window);
    info.draw(window, info.refcon); // settles the window's placement, starts the splash's clock
    simhost::setElapsedTime(70.0f); // past the splash

    simhost::setRecording(false);
    simhost::resetCounters();
    const int64_t glCallsBefore = countGlSinkCalls();
    const int64_t allocationsBefore = allocationsSoFar();
    for (auto _ : state) {
        info.draw(window, info.refcon);
    }
    const int64_t allocations = allocationsSoFar() - allocationsBefore;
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
    benchsupport::enterSimulatorFolder("frame");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
