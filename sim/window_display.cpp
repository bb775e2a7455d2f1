/*
 * Puts drawn frames on the window and handles X failures. watchDisplay stores the live feed and
 * the flight in a record shared with two Xlib handlers: a lost connection cleans up through it and
 * ends the process on the spot, while a request error is only noted there, for the caller's loop
 * to find through windowError. Presenter is independent of this and settles once, when made,
 * whether frames are copied or swapped.
 */
#include "sim/window_display.h"

#include "sim/modes.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#define GLFW_EXPOSE_NATIVE_GLX
#include <GL/glx.h>
#include <GLFW/glfw3native.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

// What must still happen when the display goes.
struct DisplayLoss {
    // Borrowed, not owned: stopWatchingDisplay must clear both before either object goes, or a
    // later loss would call into a dead one.
    LiveFeed* live = nullptr;
    Flight* flight = nullptr;
    std::string windowError;
};
DisplayLoss displayLoss;

// Xlib ends the process when this returns, so it does what the way out would have done first.
int onDisplayLost(Display*) {
    std::fprintf(stderr, "lumora-sim: lost the connection to the X display\n");
    if (displayLoss.live) {
        displayLoss.live->unsubscribe();
    }
    if (displayLoss.flight) {
        displayLoss.flight->abandon();
    }
    // _Exit runs no destructors or exit handlers and may drop buffered output, so both streams are
    // flushed by hand.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitEnvironment);
}

// An error on one of our requests (the window destroyed by another client, say): the loop ends
// and leaves the usual way.
int onXError(Display* display, XErrorEvent* event) {
    if (displayLoss.windowError.empty()) {
        char text[160] = "?";
        XGetErrorText(display, event->error_code, text, sizeof text);
        displayLoss.windowError = std::string(text) + ", request " +
                                  std::to_string(static_cast<int>(event->request_code));
    }
    return 0;
}

} // namespace

void watchDisplay(LiveFeed* live, Flight* flight) {
    displayLoss = {live, flight, {}};
    XSetIOErrorHandler(onDisplayLost);
    XSetErrorHandler(onXError);
}

void stopWatchingDisplay() {
    // The handlers stay installed and the error text stays readable after this.
    displayLoss.live = nullptr;
    displayLoss.flight = nullptr;
}

const std::string& windowError() {
    return displayLoss.windowError;
}

Presenter::Presenter(GLFWwindow* window) : window(window) {
    Display* display = glfwGetX11Display();
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    // glXGetProcAddressARB can return a pointer even for a function the driver lacks, so the
    // extension list decides.
    if (extensions && std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) {
        copySubBuffer =
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA"));
    }
}

void Presenter::show(const std::optional<PixelRect>& part, int width, int height) {
    if (!copySubBuffer) {
        glfwSwapBuffers(window);
        return;
    }
    PixelRect shown = part.value_or(PixelRect{0, 0, width, height});
    // Clipped to the screen: left -20 and right 100 become 0 and 100, a copy 100 wide. A part
    // wholly outside ends with no width or height, and nothing is copied.
    int left = std::max(shown.left, 0);
    int bottom = std::max(shown.bottom, 0);
    int right = std::min(shown.right, width);
    int top = std::min(shown.top, height);
    if (right > left && top > bottom) {
        reinterpret_cast<CopySubBuffer>(copySubBuffer)(glfwGetX11Display(),
                                                       glfwGetGLXWindow(window), left, bottom,
                                                       right - left, top - bottom);
    }
}

} // namespace sim
