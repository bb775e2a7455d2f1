// Recording OpenGL 1.1: the entry points the module calls, each appended to the host's trace
// with its arguments. No drawing happens. Portable: built as a shared library here and as a
// recording opengl32.dll for Windows.
#include "host/gl_entry_points.h"
#include "host/gl_state.h"
#include "host/trace.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif
#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#ifndef APIENTRY
#define APIENTRY
#endif

using simhost::TraceArg;

namespace {

// Counts and observes the call even while recording is off, so the tracked state and the rule
// checks don't depend on whether a trace is being kept. Values the call hands back go in results,
// apart from what the caller passed in.
void record(const char* name, std::vector<TraceArg> args, std::vector<TraceArg> results = {}) {
    ++simhost::counters().glCalls;
    // Has to come before args is moved into the trace entry below, or the observer would see an
    // empty list.
    simhost::observeGlCall(name, args);
    if (!simhost::recording()) {
        return;
    }
    simhost::TraceCall call;
    call.name = name;
    call.args = std::move(args);
    call.results = std::move(results);
    simhost::appendTrace(std::move(call));
}

// How the trace shows each kind of argument (the names host/gl_entry_points.h uses).
TraceArg traceInt(int64_t value) {
    return TraceArg::integer(value);
}
TraceArg traceEnum(GLenum value) {
    return TraceArg::enumerant(value);
}
TraceArg traceFloat(GLfloat value) {
    return TraceArg::single(value);
}
TraceArg traceDouble(GLdouble value) {
    return TraceArg::wide(value);
}

// The ten primitive modes are numbered 0 to 9 in this order, so the value is the index: 7 gives
// GL_QUADS. From 10 on the name is null rather than read past the table.
TraceArg traceMode(GLenum mode) {
    static const char* const names[] = {
        "GL_POINTS",         "GL_LINES",        "GL_LINE_LOOP", "GL_LINE_STRIP", "GL_TRIANGLES",
        "GL_TRIANGLE_STRIP", "GL_TRIANGLE_FAN", "GL_QUADS",     "GL_QUAD_STRIP", "GL_POLYGON"};
    return TraceArg::enumerant(mode, mode < 10 ? names[mode] : nullptr);
}

// Blend factors need their own naming because values overlap between OpenGL's enumerant groups: 1
// is GL_ONE here but GL_LINES in traceMode.
TraceArg traceBlend(GLenum factor) {
    switch (factor) {
    case GL_ZERO:
        return TraceArg::enumerant(factor, "GL_ZERO");
    case GL_ONE:
        return TraceArg::enumerant(factor, "GL_ONE");
    case GL_SRC_COLOR:
        return TraceArg::enumerant(factor, "GL_SRC_COLOR");
    case GL_ONE_MINUS_SRC_COLOR:
        return TraceArg::enumerant(factor, "GL_ONE_MINUS_SRC_COLOR");
    case GL_SRC_ALPHA:
        return TraceArg::enumerant(factor, "GL_SRC_ALPHA");
    case GL_ONE_MINUS_SRC_ALPHA:
        return TraceArg::enumerant(factor, "GL_ONE_MINUS_SRC_ALPHA");
    case GL_DST_ALPHA:
        return TraceArg::enumerant(factor, "GL_DST_ALPHA");
    case GL_ONE_MINUS_DST_ALPHA:
        return TraceArg::enumerant(factor, "GL_ONE_MINUS_DST_ALPHA");
    default:
        return TraceArg::enumerant(factor, nullptr);
    }
}

// Bytes per pixel of an unsigned-byte upload, 0 for a format we do not keep.
size_t componentCount(GLenum format) {
    switch (format) {
    case GL_RGB:
    // An OpenGL 1.1 header such as the Windows one doesn't define the BGR formats, hence the
    // numbers.
    case 0x80E0: // GL_BGR
        return 3;
    case GL_RGBA:
    case 0x80E1: // GL_BGRA
        return 4;
    case GL_LUMINANCE:
    case GL_ALPHA:
    case GL_RED:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    default:
        // With 0, glTexImage2DBody traces the pixel pointer instead of copying bytes.
        return 0;
    }
}

// The generated names are output, so they are traced as results. A count of 0 or less allocates
// nothing but is still recorded.
void glGenTexturesBody(GLsizei n, GLuint* textures) {
    std::vector<TraceArg> names;
    for (GLsizei k = 0; k < n; ++k) {
        const GLuint name = simhost::allocateTextureName();
        if (textures != nullptr) {
            textures[k] = name;
        }
        names.push_back(TraceArg::integer(name));
    }
    record("glGenTextures", {TraceArg::integer(n)}, std::move(names));
}

void glDeleteTexturesBody(GLsizei n, const GLuint* textures) {
    std::vector<TraceArg> args{TraceArg::integer(n)};
    // The names follow the count in one flat list: deleting 5 and 6 traces as 2, 5, 6. A null
    // array leaves the count alone.
    for (GLsizei k = 0; textures != nullptr && k < n; ++k) {
        args.push_back(TraceArg::integer(textures[k]));
    }
    record("glDeleteTextures", std::move(args));
}

void glTexImage2DBody(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                      GLsizei height, GLint border, GLenum format, GLenum type,
                      const void* pixels) {
    // Does the work of record() itself because the entry also carries pixel bytes; the size check
    // takes the place of observeGlCall. While not recording it returns before touching pixels.
    ++simhost::counters().glCalls;
    simhost::observeTextureUpload(width, height);
    if (!simhost::recording()) {
        return;
    }
    simhost::TraceCall call;
    call.name = "glTexImage2D";
    call.args = {TraceArg::enumerant(target),       TraceArg::integer(level),
                 TraceArg::integer(internalFormat), TraceArg::integer(width),
                 TraceArg::integer(height),         TraceArg::integer(border),
                 TraceArg::enumerant(format),       TraceArg::enumerant(type)};
    // Keep exactly the bytes OpenGL would read under the pixel-store state in force: rows
    // padded to the unpack alignment, the last row unpadded.
    const size_t components = componentCount(format);
    if (pixels != nullptr && type == GL_UNSIGNED_BYTE && components != 0 && width > 0 &&
        height > 0) {
        const int32_t rowLength = simhost::unpackRowLength();
        // A row length of 0 means the rows in memory are as wide as the image.
        const size_t rowPixels =
            rowLength > 0 ? static_cast<size_t>(rowLength) : static_cast<size_t>(width);
        const size_t rowBytes = static_cast<size_t>(width) * components;
        const size_t alignment = static_cast<size_t>(simhost::unpackAlignment());
        // Rounds the row up to the next multiple of the alignment. For 3 x 2 GL_RGB pixels at
        // alignment 4, rowBytes is 9, stride is (9 + 3) / 4 * 4 = 12 and total is 12 + 9 = 21.
        const size_t stride = (rowPixels * components + alignment - 1) / alignment * alignment;
        // The height > 0 test above keeps this unsigned subtraction from wrapping.
        const size_t total = stride * (static_cast<size_t>(height) - 1) + rowBytes;
        const auto* begin = static_cast<const unsigned char*>(pixels);
        // Copied now, since the caller may reuse its memory once the call returns.
        call.bytes.assign(begin, begin + total);
    } else {
        call.args.push_back(pixels == nullptr ? TraceArg::string(nullptr)
                                              : TraceArg::handle(pixels, "pixels"));
    }
    simhost::appendTrace(std::move(call));
}

// The pixel-store state lives in the host's context (gl_state.h), which sees this call.
void glPixelStoreiBody(GLenum pname, GLint param) {
    // record() passes this to observeGlCall, so a later upload is measured with the new values.
    record("glPixelStorei", {TraceArg::enumerant(pname), TraceArg::integer(param)});
}

void glGetIntegervBody(GLenum pname, GLint* params) {
    // Asked before the call is recorded, so the violation for an unmodelled query comes ahead of
    // its trace entry.
    const GLint value = simhost::glInteger(pname);
    if (params != nullptr) {
        *params = value;
    }
    record("glGetIntegerv", {TraceArg::enumerant(pname)}, {TraceArg::integer(value)});
}

} // namespace

// The stringized name is also what observeGlCall compares, so it must stay the exact OpenGL name.
#define LUMORA_RECORD_TRACED(name, parameters, traced)                                             \
    extern "C" void APIENTRY name parameters {                                                     \
        record(#name, {LUMORA_GL_UNWRAP traced});                                                  \
    }
// Each entry in the special list needs a matching function ending in Body above, or the expansion
// doesn't compile.
#define LUMORA_RECORD_SPECIAL(name, parameters, arguments)                                         \
    extern "C" void APIENTRY name parameters {                                                     \
        name##Body arguments;                                                                      \
    }
LUMORA_GL_TRACED_ENTRY_POINTS(LUMORA_RECORD_TRACED)
LUMORA_GL_SPECIAL_ENTRY_POINTS(LUMORA_RECORD_SPECIAL)
