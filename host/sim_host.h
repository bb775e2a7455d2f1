// The simulator stand-in, seen from the program that drives it (a test, the previewer, the
// Windows test host). The library also defines every XPLM* function the module calls
// (plugin/xplm/xplm_sdk.h); those calls act on the state below and are appended to the trace
// (trace.h) in the order the module makes them.
//
// A typical test:
//   simhost::reset();
//   simhost::defineSimulatorDatarefs();              // the 31 datarefs a simulator publishes
//   simhost::setInt("sim/graphics/view/view_type", 1017);
//   simhost::Module module = simhost::loadModule(LUMORA_MODULE_PATH);  // module_loader.h
//   module.start();
//   simhost::clearTrace();
//   simhost::drawWindows();                          // one frame
//   ... read simhost::trace(), simhost::geometry(simhost::windows()[0]) ...
//
// Host calls print in the trace as, for example:
//   XPLMCreateWindow(0, 320, 475, 0, 1, fn#1, fn#2, fn#3, null) -> window#1
//   XPLMGetScreenSize() -> 1024, 768
//   XPLMFindDataRef("sim/flightmodel/misc/slip") -> dataref("sim/flightmodel/misc/slip")
//   XPLMFindDataRef("no/such/ref") -> null
//   XPLMGetDatavf(dataref("sim/flightmodel2/gear/deploy_ratio"), 0, 3) -> 3, 1, 1, 0.5
//   XPLMCreateCommand("sim/view/lumora_on_off", "Show or hide ...") -> command("sim/view/...")
//   XPLMRegisterCommandHandler(command("sim/view/lumora_on_off"), fn#4, 0, null)
//   XPLMDebugString("Lumora: Failed to bind the master texture.\n")
// Handles print the same in every run, so printed traces compare line for line.
#pragma once

#include "host/trace.h"
#include "plugin/xplm/xplm_sdk.h"

#include <optional>
#include <string>
#include <vector>

namespace simhost {

// Forgets every window, dataref, command, log line, trace entry, handle label, counter, texture
// name, graphics hook, the simulator's folder and the OpenGL state and violations (gl_state.h);
// screen 1024 x 768, elapsed time 0, recording on.
SIMHOST_API void reset();

// ---- Datarefs. A name the driver has not defined is unknown: XPLMFindDataRef returns null. ----
// Reads through a handle of another type return 0 (as the simulator does).
SIMHOST_API void defineInt(const std::string& name, int value = 0);
SIMHOST_API void defineFloat(const std::string& name, float value = 0.0f);
SIMHOST_API void defineFloatArray(const std::string& name, std::vector<float> values);
// The 31 datarefs a simulator publishes that the module reads, all 0; the gear array has 10
// elements, as the simulator's has.
SIMHOST_API void defineSimulatorDatarefs();
SIMHOST_API void removeDataref(const std::string& name); // later look-ups return null
SIMHOST_API bool hasDataref(const std::string& name);
// Setting an undefined name, or one of another type, throws std::invalid_argument.
SIMHOST_API void setInt(const std::string& name, int value);
SIMHOST_API void setFloat(const std::string& name, float value);
SIMHOST_API void setFloatArray(const std::string& name, std::vector<float> values); // new length
// Sets a defined dataref from a number as its type takes it: an int dataref gets the number
// truncated toward zero (NaN gives 0, a number beyond the int range the nearest end), a float one
// the number rounded to single precision, an array every element it holds. Throws
// std::invalid_argument for an undefined name.
SIMHOST_API void setDataref(const std::string& name, double value);
// One element of an array dataref, as setDataref sets a float; throws std::invalid_argument for
// a name that is not an array or an element beyond its length.
SIMHOST_API void setDatarefElement(const std::string& name, size_t element, double value);
SIMHOST_API int getInt(const std::string& name);
SIMHOST_API float getFloat(const std::string& name);
SIMHOST_API std::vector<float> getFloatArray(const std::string& name);
// Reads through XPLMGetData* of this dataref since reset (or resetCounters).
SIMHOST_API int readCount(const std::string& name);

// ---- Windows ----
struct Geometry {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Geometry&) const = default;
};

struct WindowInfo {
    XPLMWindowID id = nullptr;
    Geometry geometry;
    int visible = 0;
    XPLMDrawWindow_f draw = nullptr;
    XPLMHandleKey_f key = nullptr;
    XPLMHandleMouseClick_f mouse = nullptr;
    void* refcon = nullptr;
};

// Live windows in creation order (destroyed ones are gone).
SIMHOST_API std::vector<XPLMWindowID> windows();
SIMHOST_API std::optional<WindowInfo> window(XPLMWindowID id);
// Throws std::invalid_argument for a window that does not exist.
SIMHOST_API Geometry geometry(XPLMWindowID id);
SIMHOST_API void setGeometry(XPLMWindowID id, const Geometry& g); // as the user would; unlogged

// Calls the draw callback of every live window, in creation order: one frame.
SIMHOST_API void drawWindows();
SIMHOST_API void drawWindow(XPLMWindowID id);
// Sends one mouse event to the window's mouse callback; returns its result.
SIMHOST_API int sendMouse(XPLMWindowID id, int x, int y, XPLMMouseStatus status);
// As the simulator routes the mouse: a button-down goes to the topmost (last created) window whose
// geometry contains the point (left <= x < right, bottom <= y < top), and the drags and the
// button-up that follow go to that same window. Returns false when no window took the event.
SIMHOST_API bool routeMouse(int x, int y, XPLMMouseStatus status);
SIMHOST_API void sendKey(XPLMWindowID id, char key, XPLMKeyFlags flags, char virtualKey,
                         int losingFocus = 0);

// ---- Commands ----
struct CommandInfo {
    XPLMCommandRef ref = nullptr;
    std::string name;
    std::string description;
    int handlers = 0; // registered now
};

struct CommandRun {
    int handlersCalled = 0; // 0 when no handler is registered
    int lastResult = 1;     // result of the last handler called; 1 when none was called
};

// Every created command in creation order.
SIMHOST_API std::vector<CommandInfo> commands();
// Null when the module never created it.
SIMHOST_API XPLMCommandRef findCommand(const std::string& name);
// Runs one phase: the registered handlers in registration order (before-handlers first), each
// with its own refcon; a handler returning 0 stops the ones after it, as in the simulator.
SIMHOST_API CommandRun runCommand(XPLMCommandRef command, XPLMCommandPhase phase);
SIMHOST_API CommandRun runCommand(const std::string& name, XPLMCommandPhase phase);
// A full press: phases 0, 1, 2. Returns the run of phase 2.
SIMHOST_API CommandRun pressCommand(XPLMCommandRef command);
SIMHOST_API CommandRun pressCommand(const std::string& name);

// ---- Screen and time ----
SIMHOST_API void setScreenSize(int width, int height);
SIMHOST_API void setElapsedTime(float seconds);
SIMHOST_API float elapsedTime();

// ---- What the module said, in order ----
SIMHOST_API const std::vector<std::string>& debugLines(); // each as passed, '\n' included
SIMHOST_API const std::vector<std::string>& spokenLines();
// Log.txt: the module's debug strings and the simulator's own lines, in order. The simulator
// writes "It is illegal to register a command starting with sim/\n" for each command the module
// creates under sim/ (as version 10 does), and creates the command all the same.
SIMHOST_API const std::vector<std::string>& logLines();

// ---- The simulator's folder ----
// What XPLMGetSystemPath answers, with the platform's separator added at the end. Unset (as after
// reset) it answers the working folder. Throws std::invalid_argument for a folder that does not
// fit the 512 characters the SDK asks the plug-in's buffer to hold.
SIMHOST_API void setSystemPath(const std::string& folder);
// A folder too long for the buffer, written into it as far as it goes: its first 512 characters
// and no terminator, as a simulator would that writes no further than the SDK asks. Throws
// std::invalid_argument for a folder that fits.
SIMHOST_API void setSystemPathFillingTheBuffer(const std::string& folder);

// Host calls of the trace only (XPLM*), and their lines.
SIMHOST_API std::vector<TraceCall> hostCalls();
SIMHOST_API std::vector<std::string> hostCallLines();

// ---- The previewer's real graphics ----
// In the recording host these two are recorded only. The previewer installs hooks that set the
// real OpenGL state; a null hook does nothing.
struct GraphicsHooks {
    void (*setGraphicsState)(int fog, int textureUnits, int lighting, int alphaTesting,
                             int alphaBlending, int depthTesting, int depthWriting) = nullptr;
    void (*bindTexture2d)(int textureNum, int textureUnit) = nullptr;
};
SIMHOST_API void setGraphicsHooks(const GraphicsHooks& hooks);

} // namespace simhost
