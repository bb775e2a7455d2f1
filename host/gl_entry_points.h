// The OpenGL 1.1 entry points the test host provides in place of a driver, listed once. The
// recorder (host/gl_recorder.cpp) and the benchmarks' counting sink (bench/gl_sink.cpp) both
// define every entry point of this list, so neither can lack one the module calls.
//
// LUMORA_GL_TRACED_ENTRY_POINTS(X): entry points whose whole effect is their arguments.
//   X(name, parameters, traced) — traced lists the arguments as the trace shows them, written
//   with helpers each user defines: traceInt, traceEnum, traceMode (a primitive mode),
//   traceBlend (a blend factor), traceFloat, traceDouble.
// LUMORA_GL_SPECIAL_ENTRY_POINTS(X): entry points with results or state of their own; each user
//   gives them a body.
//   X(name, parameters, arguments)
// Both need <GL/gl.h>; the parentheses of parameters, traced and arguments are part of them.
#pragma once

// Removes one pair of parentheses: LUMORA_GL_UNWRAP (a, b) is a, b.
#define LUMORA_GL_UNWRAP(...) __VA_ARGS__

// clang-format off
#define LUMORA_GL_TRACED_ENTRY_POINTS(X)                                                           \
    X(glBegin, (GLenum mode), (traceMode(mode)))                                                   \
    X(glEnd, (void), ())                                                                           \
    X(glVertex2f, (GLfloat x, GLfloat y), (traceFloat(x), traceFloat(y)))                          \
    X(glVertex2d, (GLdouble x, GLdouble y), (traceDouble(x), traceDouble(y)))                      \
    X(glVertex2i, (GLint x, GLint y), (traceInt(x), traceInt(y)))                                  \
    X(glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (traceFloat(x), traceFloat(y), traceFloat(z)))\
    X(glTexCoord2f, (GLfloat s, GLfloat t), (traceFloat(s), traceFloat(t)))                        \
    X(glTexCoord2d, (GLdouble s, GLdouble t), (traceDouble(s), traceDouble(t)))                    \
    X(glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a),                                     \
      (traceFloat(r), traceFloat(g), traceFloat(b), traceFloat(a)))                                \
    X(glColor3f, (GLfloat r, GLfloat g, GLfloat b), (traceFloat(r), traceFloat(g), traceFloat(b))) \
    X(glColor4ub, (GLubyte r, GLubyte g, GLubyte b, GLubyte a),                                    \
      (traceInt(r), traceInt(g), traceInt(b), traceInt(a)))                                        \
    X(glEnable, (GLenum cap), (traceEnum(cap)))                                                    \
    X(glDisable, (GLenum cap), (traceEnum(cap)))                                                   \
    X(glBlendFunc, (GLenum sfactor, GLenum dfactor), (traceBlend(sfactor), traceBlend(dfactor)))   \
    X(glPushMatrix, (void), ())                                                                    \
    X(glPopMatrix, (void), ())                                                                     \
    X(glLoadIdentity, (void), ())                                                                  \
    X(glMatrixMode, (GLenum mode), (traceEnum(mode)))                                              \
    X(glScalef, (GLfloat x, GLfloat y, GLfloat z), (traceFloat(x), traceFloat(y), traceFloat(z)))  \
    X(glScaled, (GLdouble x, GLdouble y, GLdouble z),                                              \
      (traceDouble(x), traceDouble(y), traceDouble(z)))                                            \
    X(glTranslatef, (GLfloat x, GLfloat y, GLfloat z),                                             \
      (traceFloat(x), traceFloat(y), traceFloat(z)))                                               \
    X(glTranslated, (GLdouble x, GLdouble y, GLdouble z),                                          \
      (traceDouble(x), traceDouble(y), traceDouble(z)))                                            \
    X(glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z),                                 \
      (traceFloat(angle), traceFloat(x), traceFloat(y), traceFloat(z)))                            \
    X(glRotated, (GLdouble angle, GLdouble x, GLdouble y, GLdouble z),                             \
      (traceDouble(angle), traceDouble(x), traceDouble(y), traceDouble(z)))                        \
    X(glScissor, (GLint x, GLint y, GLsizei width, GLsizei height),                                \
      (traceInt(x), traceInt(y), traceInt(width), traceInt(height)))                               \
    X(glHint, (GLenum target, GLenum mode), (traceEnum(target), traceEnum(mode)))                  \
    X(glLineWidth, (GLfloat width), (traceFloat(width)))                                           \
    X(glBindTexture, (GLenum target, GLuint texture), (traceEnum(target), traceInt(texture)))      \
    X(glTexParameteri, (GLenum target, GLenum pname, GLint param),                                 \
      (traceEnum(target), traceEnum(pname), traceEnum(static_cast<GLenum>(param))))                \
    X(glTexEnvi, (GLenum target, GLenum pname, GLint param),                                       \
      (traceEnum(target), traceEnum(pname), traceEnum(static_cast<GLenum>(param))))

#define LUMORA_GL_SPECIAL_ENTRY_POINTS(X)                                                          \
    X(glGenTextures, (GLsizei n, GLuint* textures), (n, textures))                                 \
    X(glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))                        \
    X(glTexImage2D,                                                                                \
      (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,            \
       GLint border, GLenum format, GLenum type, const void* pixels),                              \
      (target, level, internalFormat, width, height, border, format, type, pixels))                \
    X(glPixelStorei, (GLenum pname, GLint param), (pname, param))                                 \
    X(glGetIntegerv, (GLenum pname, GLint* params), (pname, params))
// clang-format on
