// A window on the desktop: the flight in real time, the mouse routed to the plug-in's window as
// the simulator routes it, and keys bound to the plug-in's six commands.
#include "sim/flightgear_feed.h"
#include "sim/frame_pacing.h"
#include "sim/modes.h"
#include "sim/redraw_region.h"
#include "sim/rref_feed.h"
#include "sim/stop_signals.h"
#include "sim/window_display.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace sim {

namespace {

// The plug-in's splash shows for this long from its first frame.
constexpr double splashSeconds = 10;

struct KeyBinding {
    int key;
    const char* command;
};

constexpr KeyBinding keyBindings[] = {
    {GLFW_KEY_H, "sim/view/lumora_on_off"},
    {GLFW_KEY_EQUAL, "sim/view/lumora_panel_larger"},
    {GLFW_KEY_KP_ADD, "sim/view/lumora_panel_larger"},
    {GLFW_KEY_MINUS, "sim/view/lumora_panel_smaller"},
    {GLFW_KEY_KP_SUBTRACT, "sim/view/lumora_panel_smaller"},
    {GLFW_KEY_G, "sim/view/lumora_select"},
    {GLFW_KEY_T, "sim/view/lumora_transparency"},
    {GLFW_KEY_F, "sim/view/lumora_force_on"},
};

// A key held down: its command has had phase 0 and, once held over a frame, phase 1.
struct HeldKey {
    const char* command = nullptr;
    bool continued = false;
};

struct WindowState {
    int height = 0;
    bool buttonDown = false;
    // Where the last pointer event put the cursor. A button event is placed here rather than by
    // asking for the pointer now: when frames are slow the pointer may have moved on since.
    bool cursorKnown = false;
    double cursorX = 0;
    double cursorY = 0;
    bool paused = false;
    bool quit = false;
    bool changed = false;       // a key or the mouse: draw again
    bool uncovered = false;     // the X server lost what the window showed: draw it whole
    bool geometryAsked = false; // I was pressed: answer once the frame after it is on screen
    HeldKey held[GLFW_KEY_LAST + 1];
};

WindowState* state(GLFWwindow* window) {
    return static_cast<WindowState*>(glfwGetWindowUserPointer(window));
}

// The cursor in the host's window coordinates: pixels from the bottom-left, y up.
void cursorPoint(GLFWwindow* window, double cx, double cy, int& x, int& y) {
    x = static_cast<int>(std::floor(cx));
    y = state(window)->height - 1 - static_cast<int>(std::floor(cy));
}

void onKey(GLFWwindow* window, int key, int, int action, int) {
    WindowState& s = *state(window);
    if (key < 0 || key > GLFW_KEY_LAST) {
        return;
    }
    s.changed = true;
    if (action == GLFW_PRESS) {
        for (const KeyBinding& binding : keyBindings) {
            if (binding.key == key) {
                simhost::runCommand(binding.command, 0);
                s.held[key] = {binding.command, false};
            }
        }
        if (key == GLFW_KEY_ESCAPE || key == GLFW_KEY_Q) {
            s.quit = true;
        } else if (key == GLFW_KEY_P) {
            s.paused = !s.paused;
        } else if (key == GLFW_KEY_I) {
            s.geometryAsked = true;
        }
    } else if (action == GLFW_RELEASE && s.held[key].command) {
        if (!s.held[key].continued) {
            simhost::runCommand(s.held[key].command, 1);
        }
        simhost::runCommand(s.held[key].command, 2);
        s.held[key] = {};
    }
}

void onMouseButton(GLFWwindow* window, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) {
        return;
    }
    WindowState& s = *state(window);
    if (!s.cursorKnown) {
        glfwGetCursorPos(window, &s.cursorX, &s.cursorY);
        s.cursorKnown = true;
    }
    int x = 0;
    int y = 0;
    cursorPoint(window, s.cursorX, s.cursorY, x, y);
    s.changed = true;
    if (action == GLFW_PRESS) {
        s.buttonDown = true;
        simhost::routeMouse(x, y, 1);
    } else if (action == GLFW_RELEASE && s.buttonDown) {
        s.buttonDown = false;
        simhost::routeMouse(x, y, 3);
    }
}

void onCursor(GLFWwindow* window, double cx, double cy) {
    WindowState& s = *state(window);
    s.cursorKnown = true;
    s.cursorX = cx;
    s.cursorY = cy;
    if (!s.buttonDown) {
        return;
    }
    int x = 0;
    int y = 0;
    cursorPoint(window, cx, cy, x, y);
    s.changed = true;
    simhost::routeMouse(x, y, 2);
}

void onRefresh(GLFWwindow* window) {
    state(window)->uncovered = true;
}

// Waits until the X server has put the frame just drawn on the screen, so that whoever is told
// the frame's state next (a screenshot after I) sees that frame and not the one before.
void waitUntilShown() {
    glFinish();
    if (Display* display = glfwGetX11Display()) {
        XSync(display, False);
    }
}

void printPanelGeometry(const Flight& flight) {
    std::optional<simhost::Geometry> g = flight.panelGeometry();
    if (g) {
        std::printf("panel window: left %d top %d right %d bottom %d (%d x %d)\n", g->left, g->top,
                    g->right, g->bottom, g->right - g->left, g->top - g->bottom);
    } else {
        std::printf("panel window: none\n");
    }
    std::fflush(stdout);
}

// The stream a live window takes its values from; false with the reason.
bool openLiveFeed(const Options& options, std::unique_ptr<LiveFeed>& feed, std::string& error) {
    if (options.live == Live::Simulator) {
        auto simulator =
            std::make_unique<RrefFeed>(options.liveHost, options.livePort, options.quiet);
        if (!simulator->open(LiveClock::now(), error)) {
            return false;
        }
        feed = std::move(simulator);
    } else if (options.live == Live::FlightGear) {
        auto flightGear = std::make_unique<FlightGearFeed>(options.liveHost, options.livePort,
                                                           options.liveFrom, options.quiet);
        if (!flightGear->open(LiveClock::now(), error)) {
            return false;
        }
        feed = std::move(flightGear);
    }
    return true;
}

void showStatus(GLFWwindow* window, const LiveFeed& feed, std::string& shown) {
    std::string status = feed.status();
    if (status != shown) {
        shown = status;
        glfwSetWindowTitle(window, ("lumora-sim: " + status).c_str());
    }
}

} // namespace

int runWindow(const Options& options, const Profile& profile) {
    if (!glfwInit()) {
        const char* reason = nullptr;
        glfwGetError(&reason);
        std::fprintf(stderr,
                     "lumora-sim: cannot open a window (%s); without --window the "
                     "previewer draws headless\n",
                     reason ? reason : "no display");
        return exitEnvironment;
    }
    // A second screen beside the simulator leaves the processor to it: Mesa's software renderer
    // draws the window on two threads of its own unless told otherwise (one more adds a fifth to
    // the time each frame takes; a thread for each processor, a third to the processor time).
    setenv("LP_NUM_THREADS", "2", 0);
    watchDisplay(nullptr, nullptr);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    // The plug-in draws without depth or stencil.
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    // The plug-in reads the screen size once, at start-up: the window keeps it.
    GLFWwindow* window =
        glfwCreateWindow(profile.screenWidth, profile.screenHeight, "lumora-sim", nullptr, nullptr);
    if (!window) {
        const char* reason = nullptr;
        glfwGetError(&reason);
        std::fprintf(stderr, "lumora-sim: cannot open a window: %s\n", reason ? reason : "?");
        glfwTerminate();
        return exitEnvironment;
    }
    glfwSetWindowPos(window, 0, 0);
    glfwMakeContextCurrent(window);

    WindowState windowState;
    windowState.height = profile.screenHeight;
    glfwSetWindowUserPointer(window, &windowState);
    glfwSetKeyCallback(window, onKey);
    glfwSetMouseButtonCallback(window, onMouseButton);
    glfwSetCursorPosCallback(window, onCursor);
    glfwSetWindowRefreshCallback(window, onRefresh);
    Display* display = glfwGetX11Display();

    int status = exitDone;
    {
        Flight flight(profile);
        std::string error;
        std::unique_ptr<LiveFeed> live;
        std::string liveStatus;
        if (!flight.start(flightOptions(options), error)) {
            std::fprintf(stderr, "lumora-sim: %s\n", error.c_str());
            status = exitEnvironment;
        } else if (!openLiveFeed(options, live, error)) {
            std::fprintf(stderr, "lumora-sim: %s\n", error.c_str());
            status = exitEnvironment;
        } else if (!flight.checkCommands(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            status = exitBadInput;
        } else {
            // The plug-in's first frame comes at the flight's start, as the headless previewer's
            // frames from 0 do: joined later, the splash has had its ten seconds.
            if (options.start > 0) {
                flight.drawFrame();
            }
            using Clock = std::chrono::steady_clock;
            watchDisplay(live.get(), &flight);
            FramePacer pacer(options.windowFps);
            RedrawRegion region;
            Presenter presenter(window);
            bool lastNight = flight.night();
            double time = options.start;
            auto last = Clock::now();
            bool ready = false;
            bool answerGeometry = false;
            while (!glfwWindowShouldClose(window) && !windowState.quit && stopSignal() == 0 &&
                   windowError().empty()) {
                auto now = Clock::now();
                if (!windowState.paused) {
                    time += std::chrono::duration<double>(now - last).count() * options.speed;
                }
                last = now;
                if (live) {
                    live->poll(now);
                    if (live->takeValueChanges()) {
                        pacer.changed();
                    }
                    showStatus(window, *live, liveStatus);
                }
                // The plug-in times its splash, ten seconds, from its first frame; a profile's
                // flight moves on every frame.
                bool splash = time <= splashSeconds + 0.5;
                if (!windowState.paused && (splash || !live)) {
                    pacer.changed();
                }
                if (pacer.frameDue(now)) {
                    flight.advanceTo(time);
                    // The whole screen while the splash may show, when the scene changes and
                    // when the X server lost the window's pixels.
                    bool whole = splash || flight.night() != lastNight ||
                                 std::exchange(windowState.uncovered, false) ||
                                 !presenter.keepsFrames();
                    lastNight = flight.night();
                    std::optional<PixelRect> part = region.next(flight.panelGeometry(), whole);
                    flight.drawScene(part ? &*part : nullptr);
                    flight.drawWindows();
                    presenter.show(part, profile.screenWidth, profile.screenHeight);
                    pacer.drew(now);
                    if (answerGeometry) {
                        answerGeometry = false;
                        waitUntilShown();
                        printPanelGeometry(flight);
                    }
                    if (!ready) {
                        ready = true;
                        if (!options.quiet) {
                            std::printf("lumora-sim: window ready (%d x %d)\n", profile.screenWidth,
                                        profile.screenHeight);
                            std::fflush(stdout);
                            std::fprintf(stderr, "lumora-sim: keys: H on/off, = larger, - smaller, "
                                                 "G GA/Glass, T transparency, F force on, P pause, "
                                                 "I geometry, Q quit\n");
                        }
                    }
                }
                glfwPollEvents();
                for (HeldKey& key : windowState.held) {
                    if (key.command && !key.continued) {
                        simhost::runCommand(key.command, 1);
                        key.continued = true;
                    }
                }
                // The key's state is drawn in the next frame; the answer waits for it.
                answerGeometry = answerGeometry || windowState.geometryAsked;
                windowState.geometryAsked = false;
                if (std::exchange(windowState.changed, false) || windowState.uncovered ||
                    answerGeometry || (!windowState.paused && (splash || !live))) {
                    pacer.changed();
                }
                // Events Xlib has already read sit in its queue, where a wait cannot see them;
                // XPending also sends what still waits in its output buffer.
                if (XPending(display) == 0) {
                    pacer.wait(ConnectionNumber(display), live ? live->descriptor() : -1);
                }
            }
            stopWatchingDisplay();
            if (!windowError().empty()) {
                std::fprintf(stderr, "lumora-sim: the window is gone (X error: %s)\n",
                             windowError().c_str());
                status = exitEnvironment;
            }
            printPanelGeometry(flight);
            flight.stop();
        }
    }
    // GLFW is not terminated: that unloads Mesa's driver, leaving allocations that a leak
    // checker reports against no known module. The process ends right after.
    glfwDestroyWindow(window);
    return status;
}

} // namespace sim
