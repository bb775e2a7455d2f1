// The bodies of the special entry points (host/gl_entry_points.h) that the benchmarks' counting
// sinks share: nothing is kept, and only what the module reads back is answered.
#pragma once

#include <GL/gl.h>

namespace {

GLuint lastSinkTextureName = 0;

void glGenTexturesBody(GLsizei count, GLuint* names) {
    for (GLsizei i = 0; names != nullptr && i < count; ++i) {
        names[i] = ++lastSinkTextureName;
    }
}
void glDeleteTexturesBody(GLsizei, const GLuint*) {}
void glTexImage2DBody(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) {}
void glPixelStoreiBody(GLenum, GLint) {}
// What a driver answers at start-up: the default unpack alignment and Mesa's texture size.
void glGetIntegervBody(GLenum pname, GLint* params) {
    if (params != nullptr) {
        *params = pname == GL_MAX_TEXTURE_SIZE ? 16384 : 4;
    }
}

} // namespace
