/*
 * Sets up OpenGL drawing without a window or an X server, into a framebuffer held in
 * renderbuffers. Opening goes from display to context to framebuffer, each step needing the one
 * before, and stops at the first failure with a message. The destructor undoes the context and
 * framebuffer in reverse. GL calls act on the context current in the calling thread, so drawing
 * belongs in the thread that opened the screen.
 */
#include "sim/headless.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
// Must come before the GL headers: glext.h declares functions such as glGenFramebuffers only when
// this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {

// eglGetError reports the latest EGL call in this thread and then resets, so call this straight
// after the failure.
std::string eglFailure(const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", what, eglGetError());
    return text;
}

} // namespace

bool HeadlessScreen::open(int width, int height, std::string& error) {
    // Mesa's software renderer: the same pictures on every machine, with or without a GPU (unless
    // the caller chose otherwise).
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // An extension function, so its address is asked for at run time instead of being linked.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL has no eglGetPlatformDisplayEXT (is Mesa's libegl-mesa0 installed?)";
        return false;
    }
    EGLDisplay eglDisplay =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (eglDisplay == EGL_NO_DISPLAY || !eglInitialize(eglDisplay, &major, &minor)) {
        error = eglFailure("opening Mesa's surfaceless EGL display");
        return false;
    }
    display = eglDisplay;
    // EGL starts out bound to OpenGL ES. Without this call, eglCreateContext would make an ES
    // context.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = eglFailure("eglBindAPI(EGL_OPENGL_API)");
        return false;
    }
    // A compatibility-profile context: the plug-in draws in immediate mode.
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1,
                                        EGL_NONE};
    EGLContext eglContext =
        eglCreateContext(eglDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (eglContext == EGL_NO_CONTEXT) {
        error = eglFailure("creating an OpenGL context");
        return false;
    }
    // Stored before it is made current, so the destructor still destroys it if the next step
    // fails.
    context = eglContext;
    // With no surface there is no default framebuffer, hence the one built below.
    if (!eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext)) {
        error = eglFailure("eglMakeCurrent");
        return false;
    }

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    // One renderbuffer serves both depth and stencil, at the same size as the colour one.
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char text[96];
        std::snprintf(text, sizeof text, "a %d x %d framebuffer is incomplete (0x%04x)", width,
                      height, status);
        error = text;
        return false;
    }
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

// Needs the context current: without one glGetString gives null, shown as "?".
std::string HeadlessScreen::describe() const {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
}

HeadlessScreen::~HeadlessScreen() {
    if (context) {
        if (framebuffer) {
            // The GL objects go first, while the context they belong to is still current.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteRenderbuffers(1, &colour);
            glDeleteRenderbuffers(1, &depth);
        }
        // Released before being destroyed, because EGL only marks a current context for deletion.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
    // The display stays initialised until the process ends: terminating it unloads Mesa's
    // driver, leaving allocations that a leak checker reports against no known module.
}

} // namespace sim
