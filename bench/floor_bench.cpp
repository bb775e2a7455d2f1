// The frame against its fair floor (bench/fair_floor.h). For each panel, in the same run and
// round by round: (a) the draw callback of the posed module, (b) the fair floor, the very calls
// that frame makes as straight-line code in a separately loaded shared object. Both go to the
// same counting OpenGL sink and the same host. (a) / (b) is what the plug-in adds beyond the
// calls it has to make; the target is at most 1.1.
#include "bench/fair_floor.h"
#include "bench/interleaved_rounds.h"
#include "bench/posed_frame.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int64_t countGlSinkCalls(); // bench/gl_sink.cpp

namespace {

struct CallCount {
    int64_t gl = 0;
    int64_t host = 0;
    bool operator==(const CallCount&) const = default;
};

CallCount countCalls(const std::function<void()>& draw) {
    simhost::resetCounters();
    const int64_t glBefore = countGlSinkCalls();
    draw();
    return {countGlSinkCalls() - glBefore, simhost::counters().hostCalls};
}

// The ratio for one panel; false if the floor does not make the frame's calls.
bool measurePanel(void* floorLibrary, bool glass, int rounds) {
    const char* const panel = glass ? "glass" : "ga";
    const auto* frame = static_cast<const FairFloorFrame*>(
        dlsym(floorLibrary, glass ? "fairFloorGlass" : "fairFloorGa"));
    benchsupport::PosedFrame posed = benchsupport::startPosedFrame(LUMORA_MODULE_PATH, glass);
    if (frame == nullptr || !posed.error.empty()) {
        std::fprintf(stderr, "floor_bench: %s\n",
                     frame == nullptr ? "no frame in the fair floor" : posed.error.c_str());
        return false;
    }
    FairFloorHandles handles{};
    handles.window = posed.window;
    for (int k = 0; k < frame->datarefCount; ++k) {
        handles.datarefs[k] = XPLMFindDataRef(frame->datarefNames[k]);
    }
    simhost::setRecording(false);
    const auto drawCallback = [&posed] { benchsupport::drawPosedFrame(posed); };
    const auto drawFloor = [frame, &handles] { frame->draw(handles); };
    const CallCount made = countCalls(drawCallback);
    if (countCalls(drawFloor) != made) {
        std::fprintf(stderr, "floor_bench: the fair floor of %s makes other calls than the frame\n",
                     panel);
        return false;
    }
    const int batch = glass ? 400 : 1500;
    const std::vector<benchsupport::Timed> timed = benchsupport::timeInterleaved(
        {{"draw callback", drawCallback}, {"fair floor", drawFloor}}, rounds, batch);
    std::printf("%-6s %5lld GL + %3lld host calls   frame %7.0f ns   fair floor %7.0f ns   "
                "frame / floor: of medians %.2f, round by round %.2f\n",
                panel, static_cast<long long>(made.gl), static_cast<long long>(made.host),
                timed[0].medianSeconds * 1e9, timed[1].medianSeconds * 1e9,
                timed[0].medianSeconds / timed[1].medianSeconds,
                benchsupport::medianRoundRatio(timed[0], timed[1]));
    simhost::setRecording(true);
    posed.module.stop();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 41;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: floor_bench [ROUNDS]\n");
        return 2;
    }
    benchsupport::enterSimulatorFolder("floor");
    void* floorLibrary = dlopen(LUMORA_FAIR_FLOOR_PATH, RTLD_NOW | RTLD_LOCAL);
    if (floorLibrary == nullptr) {
        std::fprintf(stderr, "floor_bench: %s\n", dlerror());
        return 1;
    }
    std::printf("median of %d interleaved rounds (target frame / floor <= 1.1):\n", rounds);
    const bool ok =
        measurePanel(floorLibrary, false, rounds) && measurePanel(floorLibrary, true, rounds);
    return ok ? 0 : 1;
}
