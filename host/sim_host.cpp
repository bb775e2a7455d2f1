// The simulator stand-in: windows, datarefs, commands, screen, time and logs, and the XPLM*
// functions the module calls. Portable: no platform calls.
#include "host/sim_host.h"

#include "host/simulator_datarefs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace simhost {

namespace {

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
    GraphicsHooks hooks;
    Window* mouseCapture = nullptr;
};

HostState& host() {
    static HostState instance;
    return instance;
}

Dataref* asDataref(XPLMDataRef ref) {
    return static_cast<Dataref*>(ref);
}

Window* asWindow(XPLMWindowID id) {
    for (const auto& w : host().windows) {
        if (w.get() == id) {
            return w.get();
        }
    }
    return nullptr;
}

Window* liveWindow(XPLMWindowID id) {
    Window* w = asWindow(id);
    return w != nullptr && !w->destroyed ? w : nullptr;
}

Command* asCommand(XPLMCommandRef ref) {
    for (const auto& c : host().commands) {
        if (c.get() == ref) {
            return c.get();
        }
    }
    return nullptr;
}

TraceArg windowArg(XPLMWindowID id) {
    const Window* w = asWindow(id);
    return TraceArg::handle(id, w != nullptr ? "window#" + std::to_string(w->number)
                                             : std::string("unknown-window"));
}

TraceArg datarefArg(XPLMDataRef ref) {
    const Dataref* d = asDataref(ref);
    return TraceArg::handle(ref, d != nullptr ? "dataref(\"" + d->name + "\")" : std::string());
}

TraceArg commandArg(XPLMCommandRef ref) {
    const Command* c = asCommand(ref);
    return TraceArg::handle(ref, c != nullptr ? "command(\"" + c->name + "\")"
                                              : std::string("unknown-command"));
}

TraceArg functionArg(const void* pointer) {
    return TraceArg::handle(pointer, labelFunction(pointer));
}

TraceArg pointerArg(const void* pointer) {
    return TraceArg::handle(pointer, pointer == nullptr ? "null" : "ptr");
}

void record(const char* name, std::vector<TraceArg> args, std::vector<TraceArg> results = {}) {
    TraceCall call;
    call.name = name;
    call.args = std::move(args);
    call.results = std::move(results);
    appendTrace(std::move(call));
}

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
    Dataref* raw = d.get();
    h.datarefs.push_back(std::move(d));
    h.datarefsByName[name] = raw;
    return *raw;
}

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
    if (value > largest) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -largest) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

bool contains(const Geometry& g, int x, int y) {
    return x >= g.left && x < g.right && y >= g.bottom && y < g.top;
}

} // namespace

void reset() {
    host() = HostState{};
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
            defineFloatArray(name, std::vector<float>(static_cast<size_t>(dataref.length), 0.0f));
            break;
        }
    }
}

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
        std::fill(d.array.begin(), d.array.end(), toSingle(value));
        break;
    }
}

void setDatarefElement(const std::string& name, size_t element, double value) {
    std::vector<float>& array = definedDataref(name, DatarefType::FloatArray).array;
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

int readCount(const std::string& name) {
    const auto found = host().datarefsByName.find(name);
    return found == host().datarefsByName.end() ? 0 : found->second->reads;
}

// ---- Windows ----

std::vector<XPLMWindowID> windows() {
    std::vector<XPLMWindowID> out;
    for (const auto& w : host().windows) {
        if (!w->destroyed) {
            out.push_back(w.get());
        }
    }
    return out;
}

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

void drawWindows() {
    for (XPLMWindowID id : windows()) {
        drawWindow(id);
    }
}

void drawWindow(XPLMWindowID id) {
    const Window* w = liveWindow(id);
    if (w != nullptr && w->info.draw != nullptr) {
        w->info.draw(id, w->info.refcon);
    }
}

int sendMouse(XPLMWindowID id, int x, int y, XPLMMouseStatus status) {
    const Window* w = liveWindow(id);
    if (w == nullptr || w->info.mouse == nullptr) {
        return 0;
    }
    return w->info.mouse(id, x, y, status, w->info.refcon);
}

bool routeMouse(int x, int y, XPLMMouseStatus status) {
    HostState& h = host();
    if (status == 1) {
        h.mouseCapture = nullptr;
        for (auto it = h.windows.rbegin(); it != h.windows.rend(); ++it) {
            if (!(*it)->destroyed && contains((*it)->info.geometry, x, y)) {
                h.mouseCapture = it->get();
                break;
            }
        }
    }
    Window* target = h.mouseCapture;
    if (target == nullptr || target->destroyed) {
        h.mouseCapture = nullptr;
        return false;
    }
    if (status == 3) {
        h.mouseCapture = nullptr;
    }
    sendMouse(target, x, y, status);
    return true;
}

void sendKey(XPLMWindowID id, char key, XPLMKeyFlags flags, char virtualKey, int losingFocus) {
    const Window* w = liveWindow(id);
    if (w != nullptr && w->info.key != nullptr) {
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
    Command* c = asCommand(command);
    if (c == nullptr) {
        return run;
    }
    // A handler may unregister handlers while it runs: walk a copy.
    std::vector<Handler> ordered;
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
    for (const Handler& h : ordered) {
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

const std::vector<std::string>& debugLines() {
    return host().debugLines;
}

const std::vector<std::string>& spokenLines() {
    return host().spokenLines;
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

void setGraphicsHooks(const GraphicsHooks& hooks) {
    host().hooks = hooks;
}

} // namespace simhost

// ---- The host functions the module calls ----

using simhost::TraceArg;

extern "C" {

XPLM_API XPLMWindowID XPLMCreateWindow(int left, int top, int right, int bottom, int visible,
                                       XPLMDrawWindow_f draw, XPLMHandleKey_f key,
                                       XPLMHandleMouseClick_f mouse, void* refcon) {
    auto& h = simhost::host();
    ++simhost::counters().hostCalls;
    auto w = std::make_unique<simhost::Window>();
    w->number = static_cast<int>(h.windows.size()) + 1;
    w->info = {w.get(), {left, top, right, bottom}, visible, draw, key, mouse, refcon};
    XPLMWindowID id = w.get();
    h.windows.push_back(std::move(w));
    if (simhost::recording()) {
        simhost::record("XPLMCreateWindow",
                        {TraceArg::integer(left), TraceArg::integer(top), TraceArg::integer(right),
                         TraceArg::integer(bottom), TraceArg::integer(visible),
                         simhost::functionArg(reinterpret_cast<const void*>(draw)),
                         simhost::functionArg(reinterpret_cast<const void*>(key)),
                         simhost::functionArg(reinterpret_cast<const void*>(mouse)),
                         simhost::pointerArg(refcon)},
                        {simhost::windowArg(id)});
    }
    return id;
}

XPLM_API void XPLMDestroyWindow(XPLMWindowID window) {
    ++simhost::counters().hostCalls;
    if (simhost::recording()) {
        simhost::record("XPLMDestroyWindow", {simhost::windowArg(window)});
    }
    simhost::Window* w = simhost::asWindow(window);
    if (w != nullptr) {
        w->destroyed = true;
        if (simhost::host().mouseCapture == w) {
            simhost::host().mouseCapture = nullptr;
        }
    }
}

XPLM_API void XPLMGetWindowGeometry(XPLMWindowID window, int* left, int* top, int* right,
                                    int* bottom) {
    ++simhost::counters().hostCalls;
    const simhost::Window* w = simhost::liveWindow(window);
    const simhost::Geometry g = w != nullptr ? w->info.geometry : simhost::Geometry{};
    if (left != nullptr) {
        *left = g.left;
    }
    if (top != nullptr) {
        *top = g.top;
    }
    if (right != nullptr) {
        *right = g.right;
    }
    if (bottom != nullptr) {
        *bottom = g.bottom;
    }
    if (simhost::recording()) {
        simhost::record("XPLMGetWindowGeometry", {simhost::windowArg(window)},
                        {TraceArg::integer(g.left), TraceArg::integer(g.top),
                         TraceArg::integer(g.right), TraceArg::integer(g.bottom)});
    }
}

XPLM_API void XPLMSetWindowGeometry(XPLMWindowID window, int left, int top, int right, int bottom) {
    ++simhost::counters().hostCalls;
    if (simhost::recording()) {
        simhost::record("XPLMSetWindowGeometry",
                        {simhost::windowArg(window), TraceArg::integer(left),
                         TraceArg::integer(top), TraceArg::integer(right),
                         TraceArg::integer(bottom)});
    }
    simhost::Window* w = simhost::liveWindow(window);
    if (w != nullptr) {
        w->info.geometry = {left, top, right, bottom};
    }
}

XPLM_API void XPLMGetScreenSize(int* width, int* height) {
    ++simhost::counters().hostCalls;
    const auto& h = simhost::host();
    if (width != nullptr) {
        *width = h.screenWidth;
    }
    if (height != nullptr) {
        *height = h.screenHeight;
    }
    if (simhost::recording()) {
        simhost::record("XPLMGetScreenSize", {},
                        {TraceArg::integer(h.screenWidth), TraceArg::integer(h.screenHeight)});
    }
}

XPLM_API XPLMDataRef XPLMFindDataRef(const char* name) {
    ++simhost::counters().hostCalls;
    ++simhost::counters().dataLookups;
    simhost::Dataref* found = nullptr;
    if (name != nullptr) {
        const auto& byName = simhost::host().datarefsByName;
        const auto it = byName.find(name);
        if (it != byName.end()) {
            found = it->second;
        }
    }
    if (simhost::recording()) {
        simhost::record("XPLMFindDataRef", {TraceArg::string(name)}, {simhost::datarefArg(found)});
    }
    return found;
}

XPLM_API int XPLMGetDatai(XPLMDataRef ref) {
    ++simhost::counters().hostCalls;
    ++simhost::counters().dataReads;
    simhost::Dataref* d = simhost::asDataref(ref);
    int value = 0;
    if (d != nullptr) {
        ++d->reads;
        if (!d->removed && d->type == simhost::DatarefType::Int) {
            value = d->intValue;
        }
    }
    if (simhost::recording()) {
        simhost::record("XPLMGetDatai", {simhost::datarefArg(ref)}, {TraceArg::integer(value)});
    }
    return value;
}

XPLM_API float XPLMGetDataf(XPLMDataRef ref) {
    ++simhost::counters().hostCalls;
    ++simhost::counters().dataReads;
    simhost::Dataref* d = simhost::asDataref(ref);
    float value = 0.0f;
    if (d != nullptr) {
        ++d->reads;
        if (!d->removed && d->type == simhost::DatarefType::Float) {
            value = d->floatValue;
        }
    }
    if (simhost::recording()) {
        simhost::record("XPLMGetDataf", {simhost::datarefArg(ref)}, {TraceArg::single(value)});
    }
    return value;
}

XPLM_API int XPLMGetDatavf(XPLMDataRef ref, float* values, int offset, int max) {
    ++simhost::counters().hostCalls;
    ++simhost::counters().dataReads;
    simhost::Dataref* d = simhost::asDataref(ref);
    int count = 0;
    const bool usable = d != nullptr && !d->removed && d->type == simhost::DatarefType::FloatArray;
    if (d != nullptr) {
        ++d->reads;
    }
    if (usable) {
        const int size = static_cast<int>(d->array.size());
        if (values == nullptr) {
            count = size; // the simulator's way of asking for the length
        } else if (offset >= 0 && offset < size && max > 0) {
            count = std::min(max, size - offset);
            std::copy_n(d->array.begin() + offset, count, values);
        }
    }
    if (simhost::recording()) {
        std::vector<TraceArg> results{TraceArg::integer(count)};
        if (usable && values != nullptr) {
            for (int k = 0; k < count; ++k) {
                results.push_back(TraceArg::single(values[k]));
            }
        }
        simhost::record(
            "XPLMGetDatavf",
            {simhost::datarefArg(ref), TraceArg::integer(offset), TraceArg::integer(max)},
            std::move(results));
    }
    return count;
}

XPLM_API XPLMCommandRef XPLMCreateCommand(const char* name, const char* description) {
    ++simhost::counters().hostCalls;
    const std::string commandName = name != nullptr ? name : "";
    XPLMCommandRef ref = simhost::findCommand(commandName);
    // Creating a command that exists gives the existing one, as in the simulator.
    if (ref == nullptr) {
        auto c = std::make_unique<simhost::Command>();
        c->name = commandName;
        c->description = description != nullptr ? description : "";
        ref = c.get();
        simhost::host().commands.push_back(std::move(c));
    }
    if (simhost::recording()) {
        simhost::record("XPLMCreateCommand",
                        {TraceArg::string(name), TraceArg::string(description)},
                        {simhost::commandArg(ref)});
    }
    return ref;
}

XPLM_API void XPLMRegisterCommandHandler(XPLMCommandRef command, XPLMCommandCallback_f handler,
                                         int before, void* refcon) {
    ++simhost::counters().hostCalls;
    if (simhost::recording()) {
        simhost::record("XPLMRegisterCommandHandler",
                        {simhost::commandArg(command),
                         simhost::functionArg(reinterpret_cast<const void*>(handler)),
                         TraceArg::integer(before), simhost::pointerArg(refcon)});
    }
    simhost::Command* c = simhost::asCommand(command);
    if (c != nullptr && handler != nullptr) {
        c->handlers.push_back({handler, before, refcon});
    }
}

XPLM_API void XPLMUnregisterCommandHandler(XPLMCommandRef command, XPLMCommandCallback_f handler,
                                           int before, void* refcon) {
    ++simhost::counters().hostCalls;
    if (simhost::recording()) {
        simhost::record("XPLMUnregisterCommandHandler",
                        {simhost::commandArg(command),
                         simhost::functionArg(reinterpret_cast<const void*>(handler)),
                         TraceArg::integer(before), simhost::pointerArg(refcon)});
    }
    simhost::Command* c = simhost::asCommand(command);
    if (c == nullptr) {
        return;
    }
    // Only a registration with the very same arguments is removed.
    auto& handlers = c->handlers;
    const auto it = std::find_if(handlers.begin(), handlers.end(), [&](const simhost::Handler& h) {
        return h.callback == handler && h.before == before && h.refcon == refcon;
    });
    if (it != handlers.end()) {
        handlers.erase(it);
    }
}

XPLM_API void XPLMSetGraphicsState(int fog, int textureUnits, int lighting, int alphaTesting,
                                   int alphaBlending, int depthTesting, int depthWriting) {
    ++simhost::counters().hostCalls;
    if (simhost::recording()) {
        simhost::record("XPLMSetGraphicsState",
                        {TraceArg::integer(fog), TraceArg::integer(textureUnits),
                         TraceArg::integer(lighting), TraceArg::integer(alphaTesting),
                         TraceArg::integer(alphaBlending), TraceArg::integer(depthTesting),
                         TraceArg::integer(depthWriting)});
    }
    const auto hook = simhost::host().hooks.setGraphicsState;
    if (hook != nullptr) {
        hook(fog, textureUnits, lighting, alphaTesting, alphaBlending, depthTesting, depthWriting);
    }
}

XPLM_API void XPLMBindTexture2d(int textureNum, int textureUnit) {
    ++simhost::counters().hostCalls;
    if (simhost::recording()) {
        simhost::record("XPLMBindTexture2d",
                        {TraceArg::integer(textureNum), TraceArg::integer(textureUnit)});
    }
    const auto hook = simhost::host().hooks.bindTexture2d;
    if (hook != nullptr) {
        hook(textureNum, textureUnit);
    }
}

XPLM_API void XPLMDebugString(const char* text) {
    ++simhost::counters().hostCalls;
    if (simhost::recording()) {
        simhost::record("XPLMDebugString", {TraceArg::string(text)});
    }
    simhost::host().debugLines.push_back(text != nullptr ? text : "");
}

XPLM_API void XPLMSpeakString(const char* text) {
    ++simhost::counters().hostCalls;
    if (simhost::recording()) {
        simhost::record("XPLMSpeakString", {TraceArg::string(text)});
    }
    simhost::host().spokenLines.push_back(text != nullptr ? text : "");
}

XPLM_API float XPLMGetElapsedTime(void) {
    ++simhost::counters().hostCalls;
    const float elapsed = simhost::host().elapsed;
    if (simhost::recording()) {
        simhost::record("XPLMGetElapsedTime", {}, {TraceArg::single(elapsed)});
    }
    return elapsed;
}

} // extern "C"
