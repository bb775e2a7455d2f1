// The benchmarks' OpenGL: every entry point the module calls, doing nothing but counting the
// call, so a measured frame costs what the plug-in itself does and nothing of a recorder's.
#include <GL/gl.h>

#include <cstdint>

namespace {
int64_t callCount = 0;
GLuint lastTextureName = 0;
} // namespace

extern "C" {

__attribute__((visibility("default"))) int64_t countGlSinkCalls() {
    return callCount;
}

void glBegin(GLenum) {
    ++callCount;
}
void glEnd() {
    ++callCount;
}
void glVertex2f(GLfloat, GLfloat) {
    ++callCount;
}
void glVertex2d(GLdouble, GLdouble) {
    ++callCount;
}
void glTexCoord2f(GLfloat, GLfloat) {
    ++callCount;
}
void glColor4f(GLfloat, GLfloat, GLfloat, GLfloat) {
    ++callCount;
}
void glEnable(GLenum) {
    ++callCount;
}
void glDisable(GLenum) {
    ++callCount;
}
void glBlendFunc(GLenum, GLenum) {
    ++callCount;
}
void glPushMatrix() {
    ++callCount;
}
void glPopMatrix() {
    ++callCount;
}
void glScalef(GLfloat, GLfloat, GLfloat) {
    ++callCount;
}
void glTranslated(GLdouble, GLdouble, GLdouble) {
    ++callCount;
}
void glRotatef(GLfloat, GLfloat, GLfloat, GLfloat) {
    ++callCount;
}
void glScissor(GLint, GLint, GLsizei, GLsizei) {
    ++callCount;
}
void glHint(GLenum, GLenum) {
    ++callCount;
}
void glLineWidth(GLfloat) {
    ++callCount;
}
void glGenTextures(GLsizei count, GLuint* names) {
    ++callCount;
    for (GLsizei i = 0; i < count; ++i) {
        names[i] = ++lastTextureName;
    }
}
void glBindTexture(GLenum, GLuint) {
    ++callCount;
}
void glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const GLvoid*) {
    ++callCount;
}
void glTexParameteri(GLenum, GLenum, GLint) {
    ++callCount;
}
void glPixelStorei(GLenum, GLint) {
    ++callCount;
}

} // extern "C"
