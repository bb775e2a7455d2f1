// The benchmarks' OpenGL: every entry point the test host provides, doing nothing but counting
// the call, so a measured frame costs what the plug-in itself does and nothing of a recorder's.
#include "host/gl_entry_points.h"

#include <GL/gl.h>

#include <cstdint>

namespace {

int64_t callCount = 0;
GLuint lastTextureName = 0;

// Of the calls with effects of their own only the texture names matter to the module.
void glGenTexturesBody(GLsizei count, GLuint* names) {
    for (GLsizei i = 0; names != nullptr && i < count; ++i) {
        names[i] = ++lastTextureName;
    }
}
void glDeleteTexturesBody(GLsizei, const GLuint*) {}
void glTexImage2DBody(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) {}
void glPixelStoreiBody(GLenum, GLint) {}
// The limits a driver answers at start-up: the default unpack alignment and Mesa's texture size.
void glGetIntegervBody(GLenum pname, GLint* params) {
    if (params != nullptr) {
        *params = pname == GL_MAX_TEXTURE_SIZE ? 16384 : 4;
    }
}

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
