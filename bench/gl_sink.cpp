// The benchmarks' OpenGL: every entry point the test host provides, doing nothing but counting
// the call, so a measured frame costs what the plug-in itself does and nothing of a recorder's.
#include "bench/sink_bodies.h"
#include "host/gl_entry_points.h"

#include <GL/gl.h>

#include <cstdint>

namespace {

int64_t callCount = 0;

} // namespace

extern "C" __attribute__((visibility("default"))) int64_t countGlSinkCalls() {
    return callCount;
}

// A sink keeps nothing of its arguments.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define LUMORA_COUNT_CALL(name, parameters, traced)                                                \
    extern "C" void name parameters {                                                              \
        ++callCount;                                                                               \
    }
#define LUMORA_COUNT_SPECIAL(name, parameters, arguments)                                          \
    extern "C" void name parameters {                                                              \
        ++callCount;                                                                               \
        name##Body arguments;                                                                      \
    }
LUMORA_GL_TRACED_ENTRY_POINTS(LUMORA_COUNT_CALL)
LUMORA_GL_SPECIAL_ENTRY_POINTS(LUMORA_COUNT_SPECIAL)
