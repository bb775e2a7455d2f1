// The window's X display: how a frame is put on it, and what happens when it goes away under the
// window (its server ends, another client kills our connection or destroys the window).
#pragma once

#include "sim/flight.h"
#include "sim/live_feed.h"
#include "sim/scene.h"

#include <optional>
#include <string>

struct GLFWwindow;

namespace sim {

// From now on a lost display ends the live feed's subscriptions and removes the flight's
// temporary folder before the process ends with exitEnvironment (Xlib allows no return), and an
// error on one of our requests is kept for windowError. Set once GLFW has made the window and
// its context (it puts the default handler back after its own). Either may be null.
void watchDisplay(LiveFeed* live, Flight* flight);
void stopWatchingDisplay();
// The first X error on our requests ("BadWindow (invalid Window parameter), request 18"), or
// empty: the window is gone, and the loop should end.
const std::string& windowError();

// Puts a frame on the window. With GLX_MESA_copy_sub_buffer only the part drawn goes to the
// window, and the back buffer, never swapped, keeps what every frame drew; without it each frame
// is drawn whole and swapped.
class Presenter {
public:
    explicit Presenter(GLFWwindow* window);
    // The back buffer keeps the last frame: a frame may draw only what changed.
    bool keepsFrames() const { return copySubBuffer != nullptr; }
    // The part drawn (nothing: the whole screen of this size).
    void show(const std::optional<PixelRect>& part, int width, int height);

private:
    GLFWwindow* window;
    void (*copySubBuffer)() = nullptr; // glXCopySubBufferMESA, when the driver has it
};

} // namespace sim
