// The test host's records behind the driver (sim_host.cpp) and the host functions the module
// calls (xplm_host.cpp): windows, datarefs, commands, screen, time and logs. Internal to the host
// library.
#pragma once

#include "host/sim_host.h"
#include "host/simulator_datarefs.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace simhost {

struct Dataref {
    std::string name;
    DatarefType type = DatarefType::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::vector<float> array;
    int reads = 0;
    bool removed = false;
};

struct Window {
    int number = 0;
    WindowInfo info;
    bool destroyed = false;
};

struct Handler {
    XPLMCommandCallback_f callback = nullptr;
    int before = 0;
    void* refcon = nullptr;
};

struct Command {
    std::string name;
    std::string description;
    std::vector<Handler> handlers;
};

struct HostState {
    // Handles are addresses of these records; they stay valid until reset, also after a
    // dataref is removed or a window destroyed.
    std::vector<std::unique_ptr<Dataref>> datarefs;
    std::map<std::string, Dataref*> datarefsByName;
    std::vector<std::unique_ptr<Window>> windows;
    std::vector<std::unique_ptr<Command>> commands;
    int screenWidth = 1024;
    int screenHeight = 768;
    float elapsed = 0.0f;
    std::vector<std::string> debugLines;
    std::vector<std::string> spokenLines;
    std::vector<std::string> logLines; // Log.txt: the module's debug strings and the host's own
    std::string systemPath;            // empty: the working folder
    int lastTextureNumber = 1000;      // XPLMGenerateTextureNumbers hands out 1001, 1002, ...
    // A folder longer than XPLMGetSystemPath's buffer, written as its first 512 characters and
    // no terminator.
    bool systemPathFillsTheBuffer = false;
    GraphicsHooks hooks;
    Window* mouseCapture = nullptr;
};

HostState& host();

// Handle look-ups: null for a handle the host never gave (or, for liveWindow, destroyed).
Dataref* asDataref(XPLMDataRef ref);
Window* asWindow(XPLMWindowID id);
Window* liveWindow(XPLMWindowID id);
Command* asCommand(XPLMCommandRef ref);

// How handles print in the trace.
TraceArg windowArg(XPLMWindowID id);
TraceArg datarefArg(XPLMDataRef ref);
TraceArg commandArg(XPLMCommandRef ref);
TraceArg functionArg(const void* pointer);
TraceArg pointerArg(const void* pointer);

// XPLMGetSystemPath's buffer: the SDK asks the plug-in for at least 512 characters.
inline constexpr size_t systemPathBufferSize = 512;

// The simulator's own Log.txt line, beside the module's debug strings.
void writeSimulatorLog(const std::string& line);

} // namespace simhost
