// The driver's side of the test host: what a test, the previewer or the Windows scenarios set
// up and ask; the module's side is xplm_host.cpp. Portable: no platform calls.
#include "host/sim_host.h"

#include "host/gl_state.h"
#include "host/host_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace simhost {

namespace {

// The setters and getters that need one exact type come through here. An undefined name and a name
// of another type both throw, so a misspelt name in a test fails at once instead of reading 0.
Dataref& definedDataref(const std::string& name, DatarefType type) {
    const auto found = host().datarefsByName.find(name);
    if (found == host().datarefsByName.end()) {
        throw std::invalid_argument("simhost: no dataref named " + name);
    }
    if (found->second->type != type) {
        throw std::invalid_argument("simhost: dataref " + name + " has another type");
    }
    return *found->second;
}

// Each call makes a new Dataref, even for a name already defined. The old object is marked removed
// and leaves the name map but stays in h.datarefs, so a pointer taken earlier still points at a
// live object and the flag tells it is out of date.
Dataref& define(const std::string& name, DatarefType type) {
    HostState& h = host();
    const auto found = h.datarefsByName.find(name);
    if (found != h.datarefsByName.end()) {
        found->second->removed = true;
        h.datarefsByName.erase(found);
    }
    auto d = std::make_unique<Dataref>();
    d->name = name;
    d->type = type;
    // Taken before the move, which leaves d empty. The vector owns the object; the map holds only
    // this plain pointer.
    Dataref* raw = d.get();
    h.datarefs.push_back(std::move(d));
    h.datarefsByName[name] = raw;
    return *raw;
}

// NaN has to be caught first: it fails both range tests, and casting it or an out-of-range double
// to int is undefined. 2.9 gives 2, -2.9 gives -2 and 1e10 gives 2147483647.
int toInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Beyond a float's range a double becomes the infinity of its sign.
float toSingle(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    // NaN fails both comparisons and goes through the cast, so it stays NaN.
    if (value > largest) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -largest) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

// The right and top edges lie outside, so two windows that share an edge never both claim a point.
// With left 0, top 320, right 475, bottom 0, the point (474, 319) is inside and (475, 319) is not.
bool contains(const Geometry& g, int x, int y) {
    return x >= g.left && x < g.right && y >= g.bottom && y < g.top;
}

} // namespace

// Replacing the host state destroys the Dataref objects, so no handle from before may be used
// after it. The hooks run last and see host and OpenGL state already reset; runResetHooks also
// empties the trace.
void reset() {
    host() = HostState{};
    resetGlState();
    runResetHooks();
}

// ---- Datarefs ----

void defineInt(const std::string& name, int value) {
    define(name, DatarefType::Int).intValue = value;
}

void defineFloat(const std::string& name, float value) {
    define(name, DatarefType::Float).floatValue = value;
}

void defineFloatArray(const std::string& name, std::vector<float> values) {
    define(name, DatarefType::FloatArray).array = std::move(values);
}

// Goes through the define functions, so a second call replaces each of these datarefs with a new
// one at 0 and discards values a test has set.
void defineSimulatorDatarefs() {
    for (const SimulatorDataref& dataref : simulatorDatarefs()) {
        const std::string name(dataref.name);
        switch (dataref.type) {
        case DatarefType::Int:
            defineInt(name);
            break;
        case DatarefType::Float:
            defineFloat(name);
            break;
        case DatarefType::FloatArray:
            // An array has no default value to fall back on: its length has to come from the
            // table.
            defineFloatArray(name, std::vector<float>(static_cast<size_t>(dataref.length), 0.0f));
            break;
        }
    }
}

// An unknown name is ignored. Defining the name again later makes a separate object and does not
// revive this one.
void removeDataref(const std::string& name) {
    HostState& h = host();
    const auto found = h.datarefsByName.find(name);
    if (found != h.datarefsByName.end()) {
        found->second->removed = true;
        h.datarefsByName.erase(found);
    }
}

bool hasDataref(const std::string& name) {
    return host().datarefsByName.count(name) != 0;
}

void setInt(const std::string& name, int value) {
    definedDataref(name, DatarefType::Int).intValue = value;
}

void setFloat(const std::string& name, float value) {
    definedDataref(name, DatarefType::Float).floatValue = value;
}

void setFloatArray(const std::string& name, std::vector<float> values) {
    definedDataref(name, DatarefType::FloatArray).array = std::move(values);
}

// Does its own look-up because it accepts all three types, where definedDataref insists on one.
// Setting 3.7 stores 3 in an int dataref and 3.7f in each element of an array.
void setDataref(const std::string& name, double value) {
    const auto found = host().datarefsByName.find(name);
    if (found == host().datarefsByName.end()) {
        throw std::invalid_argument("simhost: no dataref named " + name);
    }
    Dataref& d = *found->second;
    switch (d.type) {
    case DatarefType::Int:
        d.intValue = toInt(value);
        break;
    case DatarefType::Float:
        d.floatValue = toSingle(value);
        break;
    case DatarefType::FloatArray:
        // Fills the elements in place, so the length is kept and an empty array stays empty.
        std::fill(d.array.begin(), d.array.end(), toSingle(value));
        break;
    }
}

void setDatarefElement(const std::string& name, size_t element, double value) {
    std::vector<float>& array = definedDataref(name, DatarefType::FloatArray).array;
    // The index is unsigned, so a negative number passed by a caller arrives as a huge one and is
    // refused here too. A ten-element array takes 0 to 9.
    if (element >= array.size()) {
        throw std::invalid_argument("simhost: dataref " + name + " has no element " +
                                    std::to_string(element));
    }
    array[element] = toSingle(value);
}

int getInt(const std::string& name) {
    return definedDataref(name, DatarefType::Int).intValue;
}

float getFloat(const std::string& name) {
    return definedDataref(name, DatarefType::Float).floatValue;
}

std::vector<float> getFloatArray(const std::string& name) {
    return definedDataref(name, DatarefType::FloatArray).array;
}

// An undefined name counts as 0 reads and does not throw. The count belongs to the current
// definition: reads of an object since replaced or removed are not included.
int readCount(const std::string& name) {
    const auto found = host().datarefsByName.find(name);
    return found == host().datarefsByName.end() ? 0 : found->second->reads;
}

// ---- Windows ----

std::vector<XPLMWindowID> windows() {
    std::vector<XPLMWindowID> out;
    for (const auto& w : host().windows) {
        // A destroyed window keeps its entry in the host's list and is only flagged, so each walk
        // over that list has to skip it.
        if (!w->destroyed) {
            out.push_back(w.get());
        }
    }
    return out;
}

// Returns a copy: later changes to the window do not show in it.
std::optional<WindowInfo> window(XPLMWindowID id) {
    const Window* w = liveWindow(id);
    if (w == nullptr) {
        return std::nullopt;
    }
    return w->info;
}

Geometry geometry(XPLMWindowID id) {
    const Window* w = liveWindow(id);
    if (w == nullptr) {
        throw std::invalid_argument("simhost: no such window");
    }
    return w->info.geometry;
}

void setGeometry(XPLMWindowID id, const Geometry& g) {
    Window* w = liveWindow(id);
    if (w == nullptr) {
        throw std::invalid_argument("simhost: no such window");
    }
    w->info.geometry = g;
}

// Walks the list windows() returns, not the host's own, so a draw callback may create or destroy
// windows without upsetting the loop. A window created during the frame is first drawn by the next
// call.
void drawWindows() {
    for (XPLMWindowID id : windows()) {
        drawWindow(id);
    }
}

void drawWindow(XPLMWindowID id) {
    const Window* w = liveWindow(id);
    if (w != nullptr && w->info.draw != nullptr) {
        // A named local, so the scope lasts until the callback has returned.
        ModuleCallbackScope scope("the draw callback");
        w->info.draw(id, w->info.refcon);
    }
}

// Does no hit test and leaves the capture alone. A result of 0 can mean a missing window, a window
// without a mouse callback, or a callback that returned 0.
int sendMouse(XPLMWindowID id, int x, int y, XPLMMouseStatus status) {
    const Window* w = liveWindow(id);
    if (w == nullptr || w->info.mouse == nullptr) {
        return 0;
    }
    ModuleCallbackScope scope("the mouse callback");
    return w->info.mouse(id, x, y, status, w->info.refcon);
}

// The window hit by the button-down is kept in mouseCapture across calls. After a press inside
// window A, a drag far outside it still reaches A; the button-up reaches A as well and ends the
// capture, so a further drag returns false.
bool routeMouse(int x, int y, XPLMMouseStatus status) {
    HostState& h = host();
    if (status == 1) {
        // Cleared before the search, so that a press on empty space does not go to the window of
        // an earlier press.
        h.mouseCapture = nullptr;
        // Windows are stored in creation order, so walking backwards meets the topmost first.
        for (auto it = h.windows.rbegin(); it != h.windows.rend(); ++it) {
            if (!(*it)->destroyed && contains((*it)->info.geometry, x, y)) {
                h.mouseCapture = it->get();
                break;
            }
        }
    }
    Window* target = h.mouseCapture;
    // The captured window may have been destroyed since the press; the rest of that gesture then
    // goes nowhere.
    if (target == nullptr || target->destroyed) {
        h.mouseCapture = nullptr;
        return false;
    }
    // Released before the callback runs; target still holds the window for the call below.
    if (status == 3) {
        h.mouseCapture = nullptr;
    }
    // The callback's result is dropped: true means a window was found, even one that has no mouse
    // callback.
    sendMouse(target, x, y, status);
    return true;
}

void sendKey(XPLMWindowID id, char key, XPLMKeyFlags flags, char virtualKey, int losingFocus) {
    const Window* w = liveWindow(id);
    if (w != nullptr && w->info.key != nullptr) {
        ModuleCallbackScope scope("the key callback");
        w->info.key(id, key, flags, virtualKey, w->info.refcon, losingFocus);
    }
}

// ---- Commands ----

std::vector<CommandInfo> commands() {
    std::vector<CommandInfo> out;
    for (const auto& c : host().commands) {
        out.push_back({c.get(), c->name, c->description, static_cast<int>(c->handlers.size())});
    }
    return out;
}

XPLMCommandRef findCommand(const std::string& name) {
    for (const auto& c : host().commands) {
        if (c->name == name) {
            return c.get();
        }
    }
    return nullptr;
}

CommandRun runCommand(XPLMCommandRef command, XPLMCommandPhase phase) {
    CommandRun run;
    // A null command, such as findCommand gives for an unknown name, yields the default run: 0
    // handlers called, last result 1.
    Command* c = asCommand(command);
    if (c == nullptr) {
        return run;
    }
    // A handler may unregister handlers while it runs: walk a copy.
    std::vector<Handler> ordered;
    // Two passes keep registration order within each group. Handlers registered as A (after), B
    // (before), C (after), D (before) run as B, D, A, C.
    for (const Handler& h : c->handlers) {
        if (h.before != 0) {
            ordered.push_back(h);
        }
    }
    for (const Handler& h : c->handlers) {
        if (h.before == 0) {
            ordered.push_back(h);
        }
    }
    // Because of the copy, a handler unregistered by an earlier one is still called in this phase,
    // and one registered meanwhile waits for the next run.
    for (const Handler& h : ordered) {
        ModuleCallbackScope scope("a command handler");
        run.lastResult = h.callback(command, phase, h.refcon);
        ++run.handlersCalled;
        if (run.lastResult == 0) {
            break;
        }
    }
    return run;
}

CommandRun runCommand(const std::string& name, XPLMCommandPhase phase) {
    return runCommand(findCommand(name), phase);
}

// The phases are independent: a handler returning 0 in phase 0 stops the others in that phase
// only, and phases 1 and 2 still run.
CommandRun pressCommand(XPLMCommandRef command) {
    runCommand(command, 0);
    runCommand(command, 1);
    return runCommand(command, 2);
}

CommandRun pressCommand(const std::string& name) {
    return pressCommand(findCommand(name));
}

// ---- Screen, time, logs ----

void setScreenSize(int width, int height) {
    host().screenWidth = width;
    host().screenHeight = height;
}

void setElapsedTime(float seconds) {
    host().elapsed = seconds;
}

float elapsedTime() {
    return host().elapsed;
}

// A reference to the host's own list, as in the two functions below: it grows as lines are added
// and empties on reset. Copy it to compare before and after.
const std::vector<std::string>& debugLines() {
    return host().debugLines;
}

const std::vector<std::string>& spokenLines() {
    return host().spokenLines;
}

const std::vector<std::string>& logLines() {
    return host().logLines;
}

void setSystemPath(const std::string& folder) {
    // The 1 is the separator added later, and >= keeps a place for the terminator. With 512
    // characters, a folder of 510 fits (510 + 1 + terminator) and one of 511 throws.
    if (folder.size() + 1 >= systemPathBufferSize) {
        throw std::invalid_argument("simhost: the simulator's folder " + folder +
                                    " does not fit XPLMGetSystemPath's buffer");
    }
    host().systemPath = folder;
}

void setSystemPathFillingTheBuffer(const std::string& folder) {
    // The exact opposite of setSystemPath's test, so each folder is accepted by one of the two
    // functions and refused by the other.
    if (folder.size() + 1 < systemPathBufferSize) {
        throw std::invalid_argument("simhost: the simulator's folder " + folder +
                                    " fits XPLMGetSystemPath's buffer");
    }
    host().systemPath = folder;
    host().systemPathFillsTheBuffer = true;
}

std::vector<TraceCall> hostCalls() {
    std::vector<TraceCall> out;
    for (const TraceCall& call : trace()) {
        if (call.isHost()) {
            out.push_back(call);
        }
    }
    return out;
}

std::vector<std::string> hostCallLines() {
    std::vector<std::string> out;
    for (const TraceCall& call : trace()) {
        if (call.isHost()) {
            out.push_back(call.line());
        }
    }
    return out;
}

// Keeps a copy, so the caller's struct may go away. Reset drops the hooks, so install them after
// it.
void setGraphicsHooks(const GraphicsHooks& hooks) {
    host().hooks = hooks;
}

} // namespace simhost
