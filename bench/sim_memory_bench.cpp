// lumora-sim's peak resident memory on flights of different lengths: a flight of any length must
// stay under 200 MB, about the previewer's own size plus the pictures it writes. Each case runs
// the built previewer once, headless, and reports the peak of its resident set.
#include "sim/tests/process.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double targetMegabytes = 200;

// A folder of its own under the temporary folder, gone when the benchmark ends.
class Scratch {
public:
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lumora-bench-XXXXXX";
        if (mkdtemp(pattern.data())) {
            path = pattern;
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// A steady climb of this many seconds: every frame draws the panel with moving needles.
std::string climb(int seconds) {
    return "time,sim/cockpit2/gauges/indicators/airspeed_kts_pilot,sim/flightmodel/misc/h_ind\n"
           "0,0,0\n" +
           std::to_string(seconds) + ",160," + std::to_string(seconds * 10) + "\n";
}

void runPreviewer(benchmark::State& state, std::vector<std::string> arguments) {
    Scratch scratch;
    for (std::string& argument : arguments) {
        if (argument.starts_with("@")) {
            argument = (scratch.path / argument.substr(1)).string();
        }
    }
    arguments.insert(arguments.begin(), {LUMORA_SIM_EXE, "--quiet", "--xplane", LUMORA_SIM_XPLANE});
    long peakKb = 0;
    for (auto _ : state) {
        sim::test::Finished run = sim::test::runProgram(arguments);
        if (run.status != 0) {
            state.SkipWithError(("lumora-sim failed: " + run.output).c_str());
            return;
        }
        peakKb = std::max(peakKb, run.peakResidentKb);
    }
    double megabytes = static_cast<double>(peakKb) / 1024;
    state.counters["peak_MB"] = megabytes;
    state.SetLabel(megabytes < targetMegabytes ? "under 200 MB" : "OVER 200 MB");
}

void withProfile(benchmark::State& state, int seconds, const char* fps) {
    Scratch profileFolder;
    fs::path profile = profileFolder.path / "climb.csv";
    std::ofstream(profile) << climb(seconds);
    runPreviewer(state, {"--profile", profile.string(), "--fps", fps, "--at",
                         std::to_string(seconds), "--out", "@end.png"});
}

void BM_DefaultFlight(benchmark::State& state) {
    runPreviewer(state, {"--out-dir", "@pictures"}); // the contact sheet and 23 pictures
}
void BM_Climb100sAt30fps(benchmark::State& state) {
    withProfile(state, 100, "30");
}
void BM_Climb1000sAt10fps(benchmark::State& state) {
    withProfile(state, 1000, "10");
}
void BM_PanelBench(benchmark::State& state) {
    runPreviewer(state, {"--bench", "100"});
}

BENCHMARK(BM_DefaultFlight)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Climb100sAt30fps)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Climb1000sAt10fps)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PanelBench)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
