// The frame against its floor. One shown GA frame and one shown Glass frame are recorded call by
// call (OpenGL and host), then timed two ways in the same run: (a) the draw callback itself and
// (b) a replay of exactly the recorded calls, with their recorded arguments, into the same
// counting no-op OpenGL and the same host. (a) / (b) is what the plug-in adds beyond the calls it
// must make; the target is at most 1.5.
//
// The OpenGL entry points are this program's own (exported, so the module binds to them before
// the system library): they count, and while capturing they append each call to the host's trace.
#include "bench/approach_flight.h"
#include "bench/ratio_reporter.h"
#include "bench/sink_bodies.h"
#include "host/gl_entry_points.h"
#include "host/module_loader.h"
#include "host/sim_host.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// ---- the sink -----------------------------------------------------------------------------------

namespace {

int64_t glCallCount = 0;
bool capturing = false;

void capture(const char* name, std::initializer_list<simhost::TraceArg> args) {
    simhost::TraceCall call;
    call.name = name;
    call.args = args;
    simhost::appendTrace(std::move(call));
}

using simhost::TraceArg;
TraceArg f(float v) {
    return TraceArg::single(v);
}
TraceArg d(double v) {
    return TraceArg::wide(v);
}
TraceArg i(int64_t v) {
    return TraceArg::integer(v);
}

// The names host/gl_entry_points.h writes the traced arguments with; the replay takes every
// enumerant as a plain integer.
TraceArg traceInt(int64_t value) {
    return i(value);
}
TraceArg traceEnum(GLenum value) {
    return i(value);
}
TraceArg traceMode(GLenum value) {
    return i(value);
}
TraceArg traceBlend(GLenum value) {
    return i(value);
}
TraceArg traceFloat(GLfloat value) {
    return f(value);
}
TraceArg traceDouble(GLdouble value) {
    return d(value);
}

} // namespace

// Counts the call; only while capturing are its arguments built, so a timed call costs a count.
#define LUMORA_SINK_TRACED(name, parameters, traced)                                               \
    extern "C" __attribute__((visibility("default"))) void name parameters {                       \
        ++glCallCount;                                                                             \
        if (capturing) {                                                                           \
            capture(#name, {LUMORA_GL_UNWRAP traced});                                             \
        }                                                                                          \
    }
#define LUMORA_SINK_SPECIAL(name, parameters, arguments)                                           \
    extern "C" __attribute__((visibility("default"))) void name parameters {                       \
        ++glCallCount;                                                                             \
        name##Body arguments;                                                                      \
    }
LUMORA_GL_TRACED_ENTRY_POINTS(LUMORA_SINK_TRACED)
LUMORA_GL_SPECIAL_ENTRY_POINTS(LUMORA_SINK_SPECIAL)

namespace {

// ---- the replay ---------------------------------------------------------------------------------

enum class Op : uint8_t {
    begin,
    end,
    vertex2f,
    vertex2d,
    texCoord2f,
    color4f,
    enable,
    disable,
    blendFunc,
    pushMatrix,
    popMatrix,
    scalef,
    translated,
    rotatef,
    scissor,
    hint,
    lineWidth,
    setGraphicsState,
    elapsedTime,
    getGeometry,
    setGeometry,
    getDatai,
    getDataf,
    getDatavf,
    bindTexture,
};

// The recorded calls as one packed stream of 64-bit words: each call is its op, then one word per
// argument in the order of the C signature (an int, a float's or a double's bits, a handle), so
// the replay reads little more than the arguments themselves.
using CallStream = std::vector<uint64_t>;

uint64_t packFloat(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
uint64_t packDouble(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
float asFloat(uint64_t word) {
    const uint32_t bits = static_cast<uint32_t>(word);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
double asDouble(uint64_t word) {
    double v;
    std::memcpy(&v, &word, sizeof v);
    return v;
}
int asInt(uint64_t word) {
    return static_cast<int>(static_cast<int64_t>(word));
}
GLenum asEnum(uint64_t word) {
    return static_cast<GLenum>(word);
}
void* asHandle(uint64_t word) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(word));
}

const std::map<std::string, Op> opNames = {
    {"glBegin", Op::begin},
    {"glEnd", Op::end},
    {"glVertex2f", Op::vertex2f},
    {"glVertex2d", Op::vertex2d},
    {"glTexCoord2f", Op::texCoord2f},
    {"glColor4f", Op::color4f},
    {"glEnable", Op::enable},
    {"glDisable", Op::disable},
    {"glBlendFunc", Op::blendFunc},
    {"glPushMatrix", Op::pushMatrix},
    {"glPopMatrix", Op::popMatrix},
    {"glScalef", Op::scalef},
    {"glTranslated", Op::translated},
    {"glRotatef", Op::rotatef},
    {"glScissor", Op::scissor},
    {"glHint", Op::hint},
    {"glLineWidth", Op::lineWidth},
    {"XPLMSetGraphicsState", Op::setGraphicsState},
    {"XPLMGetElapsedTime", Op::elapsedTime},
    {"XPLMGetWindowGeometry", Op::getGeometry},
    {"XPLMSetWindowGeometry", Op::setGeometry},
    {"XPLMGetDatai", Op::getDatai},
    {"XPLMGetDataf", Op::getDataf},
    {"XPLMGetDatavf", Op::getDatavf},
    {"XPLMBindTexture2d", Op::bindTexture},
};

// Turns the trace into the stream; false (with the name) for a call the replay cannot make.
bool decodeTrace(const std::vector<simhost::TraceCall>& trace, CallStream& calls,
                 std::string& unknown) {
    for (const simhost::TraceCall& traced : trace) {
        const auto found = opNames.find(traced.name);
        if (found == opNames.end()) {
            unknown = traced.name;
            return false;
        }
        calls.push_back(static_cast<uint64_t>(found->second));
        for (const TraceArg& arg : traced.args) {
            switch (arg.kind) {
            case TraceArg::Kind::Float:
                calls.push_back(packFloat(static_cast<float>(arg.d)));
                break;
            case TraceArg::Kind::Double:
                calls.push_back(packDouble(arg.d));
                break;
            default: // integers, enumerants and handles
                calls.push_back(static_cast<uint64_t>(arg.i));
                break;
            }
        }
    }
    return true;
}

void replay(const CallStream& calls) {
    int geometry[4];
    float values[3];
    const uint64_t* p = calls.data();
    const uint64_t* const end = p + calls.size();
    while (p != end) {
        switch (static_cast<Op>(*p++)) {
        case Op::begin:
            glBegin(asEnum(p[0]));
            p += 1;
            break;
        case Op::end:
            glEnd();
            break;
        case Op::vertex2f:
            glVertex2f(asFloat(p[0]), asFloat(p[1]));
            p += 2;
            break;
        case Op::vertex2d:
            glVertex2d(asDouble(p[0]), asDouble(p[1]));
            p += 2;
            break;
        case Op::texCoord2f:
            glTexCoord2f(asFloat(p[0]), asFloat(p[1]));
            p += 2;
            break;
        case Op::color4f:
            glColor4f(asFloat(p[0]), asFloat(p[1]), asFloat(p[2]), asFloat(p[3]));
            p += 4;
            break;
        case Op::enable:
            glEnable(asEnum(p[0]));
            p += 1;
            break;
        case Op::disable:
            glDisable(asEnum(p[0]));
            p += 1;
            break;
        case Op::blendFunc:
            glBlendFunc(asEnum(p[0]), asEnum(p[1]));
            p += 2;
            break;
        case Op::pushMatrix:
            glPushMatrix();
            break;
        case Op::popMatrix:
            glPopMatrix();
            break;
        case Op::scalef:
            glScalef(asFloat(p[0]), asFloat(p[1]), asFloat(p[2]));
            p += 3;
            break;
        case Op::translated:
            glTranslated(asDouble(p[0]), asDouble(p[1]), asDouble(p[2]));
            p += 3;
            break;
        case Op::rotatef:
            glRotatef(asFloat(p[0]), asFloat(p[1]), asFloat(p[2]), asFloat(p[3]));
            p += 4;
            break;
        case Op::scissor:
            glScissor(asInt(p[0]), asInt(p[1]), asInt(p[2]), asInt(p[3]));
            p += 4;
            break;
        case Op::hint:
            glHint(asEnum(p[0]), asEnum(p[1]));
            p += 2;
            break;
        case Op::lineWidth:
            glLineWidth(asFloat(p[0]));
            p += 1;
            break;
        case Op::setGraphicsState:
            XPLMSetGraphicsState(asInt(p[0]), asInt(p[1]), asInt(p[2]), asInt(p[3]), asInt(p[4]),
                                 asInt(p[5]), asInt(p[6]));
            p += 7;
            break;
        case Op::elapsedTime:
            benchmark::DoNotOptimize(XPLMGetElapsedTime());
            break;
        case Op::getGeometry:
            XPLMGetWindowGeometry(asHandle(p[0]), &geometry[0], &geometry[1], &geometry[2],
                                  &geometry[3]);
            p += 1;
            break;
        case Op::setGeometry:
            XPLMSetWindowGeometry(asHandle(p[0]), asInt(p[1]), asInt(p[2]), asInt(p[3]),
                                  asInt(p[4]));
            p += 5;
            break;
        case Op::getDatai:
            benchmark::DoNotOptimize(XPLMGetDatai(asHandle(p[0])));
            p += 1;
            break;
        case Op::getDataf:
            benchmark::DoNotOptimize(XPLMGetDataf(asHandle(p[0])));
            p += 1;
            break;
        case Op::getDatavf:
            XPLMGetDatavf(asHandle(p[0]), values, asInt(p[1]), asInt(p[2]));
            p += 3;
            break;
        case Op::bindTexture:
            XPLMBindTexture2d(asInt(p[0]), asInt(p[1]));
            p += 2;
            break;
        }
    }
    benchmark::DoNotOptimize(geometry);
    benchmark::DoNotOptimize(values);
}

// ---- the frames ---------------------------------------------------------------------------------

// The module started and posed for one panel, with the frame it draws recorded and decoded.
struct PosedFrame {
    simhost::Module module;
    XPLMWindowID window = nullptr;
    simhost::WindowInfo info;
    CallStream calls;
    std::string error;
};

PosedFrame poseFrame(bool glass) {
    PosedFrame posed;
    simhost::reset();
    simhost::defineSimulatorDatarefs();
    simhost::setElapsedTime(60.0f); // the flight loaded
    posed.module = simhost::loadModule(LUMORA_MODULE_PATH);
    if (!posed.module.loaded() || posed.module.start() != 1) {
        posed.error = "cannot start the module: " + posed.module.error();
        return posed;
    }
    // Both panels fly the whole approach, so each draws all it can.
    benchsupport::applySettings(benchsupport::gaApproach);
    benchsupport::applySettings(benchsupport::glassApproach);
    benchsupport::lowerGear();
    if (glass) {
        simhost::pressCommand("sim/view/lumora_select");
    }
    posed.window = simhost::windows().at(0);
    posed.info = *simhost::window(posed.window);
    // Settles the window's placement and starts the splash's ten seconds, then passes them.
    posed.info.draw(posed.window, posed.info.refcon);
    simhost::setElapsedTime(70.0f);

    simhost::clearTrace();
    capturing = true;
    posed.info.draw(posed.window, posed.info.refcon);
    capturing = false;
    std::string unknown;
    if (!decodeTrace(simhost::trace(), posed.calls, unknown)) {
        posed.error = "the replay cannot make " + unknown;
    }
    simhost::clearTrace();
    simhost::setRecording(false);
    return posed;
}

void reportCalls(benchmark::State& state, int64_t glBefore, const simhost::Counters& host) {
    const auto perFrame = [](double total) {
        return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    };
    state.counters["glCalls"] = perFrame(static_cast<double>(glCallCount - glBefore));
    state.counters["hostCalls"] = perFrame(static_cast<double>(host.hostCalls));
}

void benchDrawCallback(benchmark::State& state, bool glass) {
    PosedFrame posed = poseFrame(glass);
    if (!posed.error.empty()) {
        state.SkipWithError(posed.error.c_str());
        return;
    }
    simhost::resetCounters();
    const int64_t glBefore = glCallCount;
    for (auto _ : state) {
        posed.info.draw(posed.window, posed.info.refcon);
    }
    reportCalls(state, glBefore, simhost::counters());
    simhost::setRecording(true);
    posed.module.stop();
}

void benchReplay(benchmark::State& state, bool glass) {
    PosedFrame posed = poseFrame(glass);
    if (!posed.error.empty()) {
        state.SkipWithError(posed.error.c_str());
        return;
    }
    simhost::resetCounters();
    const int64_t glBefore = glCallCount;
    for (auto _ : state) {
        replay(posed.calls);
    }
    reportCalls(state, glBefore, simhost::counters());
    simhost::setRecording(true);
    posed.module.stop();
}

BENCHMARK_CAPTURE(benchDrawCallback, ga, false);
BENCHMARK_CAPTURE(benchReplay, ga, false);
BENCHMARK_CAPTURE(benchDrawCallback, glass, true);
BENCHMARK_CAPTURE(benchReplay, glass, true);

} // namespace

int main(int argc, char** argv) {
    benchsupport::enterSimulatorFolder("floor");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\ndraw callback / replay of its calls (target <= 1.5):\n");
    for (const char* panel : {"ga", "glass"}) {
        const auto frame = reporter.seconds.find(std::string("benchDrawCallback/") + panel);
        const auto floor = reporter.seconds.find(std::string("benchReplay/") + panel);
        if (frame != reporter.seconds.end() && floor != reporter.seconds.end()) {
            std::printf("  %-6s %.2f\n", panel, frame->second / floor->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
