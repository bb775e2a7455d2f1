// Recording OpenGL 1.1: the entry points the module calls, each appended to the host's trace
// with its arguments. No drawing happens. Portable: built as a shared library here and as a
// recording opengl32.dll for Windows.
#include "host/trace.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif
#include <GL/gl.h>

#include <cstddef>
#include <utility>

#ifndef APIENTRY
#define APIENTRY
#endif

using simhost::TraceArg;

namespace {

// Pixel-store state the upload depends on; back to OpenGL's defaults at reset.
GLint unpackAlignment = 4;
GLint unpackRowLength = 0;

void resetRecorder() {
    unpackAlignment = 4;
    unpackRowLength = 0;
}

const bool resetHookAdded = (simhost::addResetHook(resetRecorder), true);

void record(const char* name, std::vector<TraceArg> args, std::vector<TraceArg> results = {}) {
    ++simhost::counters().glCalls;
    if (!simhost::recording()) {
        return;
    }
    simhost::TraceCall call;
    call.name = name;
    call.args = std::move(args);
    call.results = std::move(results);
    simhost::appendTrace(std::move(call));
}

TraceArg primitiveMode(GLenum mode) {
    static const char* const names[] = {
        "GL_POINTS",         "GL_LINES",        "GL_LINE_LOOP", "GL_LINE_STRIP", "GL_TRIANGLES",
        "GL_TRIANGLE_STRIP", "GL_TRIANGLE_FAN", "GL_QUADS",     "GL_QUAD_STRIP", "GL_POLYGON"};
    return TraceArg::enumerant(mode, mode < 10 ? names[mode] : nullptr);
}

TraceArg blendFactor(GLenum factor) {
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
        return 0;
    }
}

} // namespace

extern "C" {

void APIENTRY glBegin(GLenum mode) {
    record("glBegin", {primitiveMode(mode)});
}

void APIENTRY glEnd(void) {
    record("glEnd", {});
}

void APIENTRY glVertex2f(GLfloat x, GLfloat y) {
    record("glVertex2f", {TraceArg::single(x), TraceArg::single(y)});
}

void APIENTRY glVertex2d(GLdouble x, GLdouble y) {
    record("glVertex2d", {TraceArg::wide(x), TraceArg::wide(y)});
}

void APIENTRY glVertex2i(GLint x, GLint y) {
    record("glVertex2i", {TraceArg::integer(x), TraceArg::integer(y)});
}

void APIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    record("glVertex3f", {TraceArg::single(x), TraceArg::single(y), TraceArg::single(z)});
}

void APIENTRY glTexCoord2f(GLfloat s, GLfloat t) {
    record("glTexCoord2f", {TraceArg::single(s), TraceArg::single(t)});
}

void APIENTRY glTexCoord2d(GLdouble s, GLdouble t) {
    record("glTexCoord2d", {TraceArg::wide(s), TraceArg::wide(t)});
}

void APIENTRY glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    record("glColor4f",
           {TraceArg::single(r), TraceArg::single(g), TraceArg::single(b), TraceArg::single(a)});
}

void APIENTRY glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    record("glColor3f", {TraceArg::single(r), TraceArg::single(g), TraceArg::single(b)});
}

void APIENTRY glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    record("glColor4ub", {TraceArg::integer(r), TraceArg::integer(g), TraceArg::integer(b),
                          TraceArg::integer(a)});
}

void APIENTRY glEnable(GLenum cap) {
    record("glEnable", {TraceArg::enumerant(cap)});
}

void APIENTRY glDisable(GLenum cap) {
    record("glDisable", {TraceArg::enumerant(cap)});
}

void APIENTRY glBlendFunc(GLenum sfactor, GLenum dfactor) {
    record("glBlendFunc", {blendFactor(sfactor), blendFactor(dfactor)});
}

void APIENTRY glPushMatrix(void) {
    record("glPushMatrix", {});
}

void APIENTRY glPopMatrix(void) {
    record("glPopMatrix", {});
}

void APIENTRY glLoadIdentity(void) {
    record("glLoadIdentity", {});
}

void APIENTRY glMatrixMode(GLenum mode) {
    record("glMatrixMode", {TraceArg::enumerant(mode)});
}

void APIENTRY glScalef(GLfloat x, GLfloat y, GLfloat z) {
    record("glScalef", {TraceArg::single(x), TraceArg::single(y), TraceArg::single(z)});
}

void APIENTRY glScaled(GLdouble x, GLdouble y, GLdouble z) {
    record("glScaled", {TraceArg::wide(x), TraceArg::wide(y), TraceArg::wide(z)});
}

void APIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    record("glTranslatef", {TraceArg::single(x), TraceArg::single(y), TraceArg::single(z)});
}

void APIENTRY glTranslated(GLdouble x, GLdouble y, GLdouble z) {
    record("glTranslated", {TraceArg::wide(x), TraceArg::wide(y), TraceArg::wide(z)});
}

void APIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    record("glRotatef", {TraceArg::single(angle), TraceArg::single(x), TraceArg::single(y),
                         TraceArg::single(z)});
}

void APIENTRY glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
    record("glRotated",
           {TraceArg::wide(angle), TraceArg::wide(x), TraceArg::wide(y), TraceArg::wide(z)});
}

void APIENTRY glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    record("glScissor", {TraceArg::integer(x), TraceArg::integer(y), TraceArg::integer(width),
                         TraceArg::integer(height)});
}

void APIENTRY glHint(GLenum target, GLenum mode) {
    record("glHint", {TraceArg::enumerant(target), TraceArg::enumerant(mode)});
}

void APIENTRY glLineWidth(GLfloat width) {
    record("glLineWidth", {TraceArg::single(width)});
}

void APIENTRY glGenTextures(GLsizei n, GLuint* textures) {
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

void APIENTRY glDeleteTextures(GLsizei n, const GLuint* textures) {
    std::vector<TraceArg> args{TraceArg::integer(n)};
    for (GLsizei k = 0; textures != nullptr && k < n; ++k) {
        args.push_back(TraceArg::integer(textures[k]));
    }
    record("glDeleteTextures", std::move(args));
}

void APIENTRY glBindTexture(GLenum target, GLuint texture) {
    record("glBindTexture", {TraceArg::enumerant(target), TraceArg::integer(texture)});
}

void APIENTRY glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                           GLsizei height, GLint border, GLenum format, GLenum type,
                           const void* pixels) {
    ++simhost::counters().glCalls;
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
        const size_t rowPixels =
            unpackRowLength > 0 ? static_cast<size_t>(unpackRowLength) : static_cast<size_t>(width);
        const size_t rowBytes = static_cast<size_t>(width) * components;
        const size_t alignment = static_cast<size_t>(unpackAlignment);
        const size_t stride = (rowPixels * components + alignment - 1) / alignment * alignment;
        const size_t total = stride * (static_cast<size_t>(height) - 1) + rowBytes;
        const auto* begin = static_cast<const unsigned char*>(pixels);
        call.bytes.assign(begin, begin + total);
    } else {
        call.args.push_back(pixels == nullptr ? TraceArg::string(nullptr)
                                              : TraceArg::handle(pixels, "pixels"));
    }
    simhost::appendTrace(std::move(call));
}

void APIENTRY glTexParameteri(GLenum target, GLenum pname, GLint param) {
    record("glTexParameteri", {TraceArg::enumerant(target), TraceArg::enumerant(pname),
                               TraceArg::enumerant(static_cast<GLenum>(param))});
}

void APIENTRY glTexEnvi(GLenum target, GLenum pname, GLint param) {
    record("glTexEnvi", {TraceArg::enumerant(target), TraceArg::enumerant(pname),
                         TraceArg::enumerant(static_cast<GLenum>(param))});
}

void APIENTRY glPixelStorei(GLenum pname, GLint param) {
    if (pname == GL_UNPACK_ALIGNMENT && (param == 1 || param == 2 || param == 4 || param == 8)) {
        unpackAlignment = param;
    } else if (pname == GL_UNPACK_ROW_LENGTH && param >= 0) {
        unpackRowLength = param;
    }
    record("glPixelStorei", {TraceArg::enumerant(pname), TraceArg::integer(param)});
}

} // extern "C"
