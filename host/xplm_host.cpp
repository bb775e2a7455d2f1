// The host functions the module calls, behaving as the simulator's SDK documents: each acts
// on the host's records (host_state.h), is counted, and while recording is appended to the trace
// with its arguments and results. Portable: no platform calls.
#include "host/gl_state.h"
#include "host/host_state.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>

using simhost::TraceArg;

namespace {

// Answers the module's host calls out of one shared set of records, simhost::host(), which holds
// windows, datarefs, commands, hooks and log lines. A handle given out here is the raw pointer to
// its record; a handle coming in goes through asWindow, liveWindow, asDataref or asCommand, and a
// null from those leaves the records alone or reads as zero while the call is still counted and
// traced. Each entry point calls traceHostCall once, with a lambda that builds the trace entry.
// Calls with results trace after the work, when the values exist; calls without results trace
// first, so their entry precedes whatever the work itself appends.
struct TracedCall {
    std::vector<TraceArg> args;
    // The default lets a call that returns nothing brace its arguments alone; its trace entry then
    // has an empty result list.
    std::vector<TraceArg> results = {};
};

// Counts one host call and, while recording, traces it as describe() tells; describe runs only
// then, so a call made with recording off builds nothing.
template <typename Describe> void traceHostCall(const char* name, Describe describe) {
    // Counted before the recording check, so the counter also covers calls that leave no trace
    // entry.
    ++simhost::counters().hostCalls;
    if (!simhost::recording()) {
        return;
    }
    // describe runs here, before the caller goes on, so its lambda may capture the caller's locals
    // by reference. It must only describe: work placed inside it would be skipped while recording
    // is off.
    TracedCall described = describe();
    simhost::TraceCall call;
    call.name = name;
    call.args = std::move(described.args);
    call.results = std::move(described.results);
    simhost::appendTrace(std::move(call));
}

// A dataref read: counted as a read of the dataref, whatever its type.
simhost::Dataref* readDataref(XPLMDataRef ref, simhost::DatarefType type) {
    // Counted ahead of the null check, so a read through a null or unresolved handle still counts.
    // The same read adds one to hostCalls later, in traceHostCall.
    ++simhost::counters().dataReads;
    simhost::Dataref* d = simhost::asDataref(ref);
    if (d == nullptr) {
        return nullptr;
    }
    // The dataref's own count also rises for a removed dataref or a read of the wrong type,
    // although both then give the caller null.
    ++d->reads;
    // Reads are type-checked, never converted: one of another type reads as 0.
    return !d->removed && d->type == type ? d : nullptr;
}

// Lets callers pass null for an out-parameter they don't want; the trace entry still carries the
// value.
void writeOut(int* out, int value) {
    if (out != nullptr) {
        *out = value;
    }
}

// The trace helpers label functions by const void*, and a function pointer doesn't convert to that
// implicitly, hence the cast.
template <typename Function> const void* address(Function function) {
    return reinterpret_cast<const void*>(function);
}

// The simulator's folder, ending in the separator.
std::string systemPath() {
    std::string path = simhost::host().systemPath;
    if (path.empty()) {
        // The overload taking an error code doesn't throw. If the current directory can't be read
        // the path stays empty, and the step below turns it into a lone separator.
        std::error_code ignored;
        path = std::filesystem::current_path(ignored).string();
    }
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    // Appends only when needed: with '/' as separator, "/sim" becomes "/sim/" and "/sim/" stays as
    // it is. Testing for empty first keeps back() off an empty string.
    if (path.empty() || path.back() != separator) {
        path += separator;
    }
    return path;
}

} // namespace

extern "C" {

XPLM_API XPLMWindowID XPLMCreateWindow(int left, int top, int right, int bottom, int visible,
                                       XPLMDrawWindow_f draw, XPLMHandleKey_f key,
                                       XPLMHandleMouseClick_f mouse, void* refcon) {
    auto& h = simhost::host();
    auto w = std::make_unique<simhost::Window>();
    // Numbers start at 1 and follow creation order. They stay unique because destroying a window
    // flags its record and leaves it in the list.
    w->number = static_cast<int>(h.windows.size()) + 1;
    // The record's first field is its own handle, so code holding only the info can still name the
    // window.
    w->info = {w.get(), {left, top, right, bottom}, visible, draw, key, mouse, refcon};
    // Taken before the move below empties w. The record lives on the heap, so this pointer stays
    // valid when the vector grows and moves its elements.
    XPLMWindowID id = w.get();
    h.windows.push_back(std::move(w));
    traceHostCall("XPLMCreateWindow", [&] {
        return TracedCall{{TraceArg::integer(left), TraceArg::integer(top),
                           TraceArg::integer(right), TraceArg::integer(bottom),
                           TraceArg::integer(visible), simhost::functionArg(address(draw)),
                           simhost::functionArg(address(key)), simhost::functionArg(address(mouse)),
                           simhost::pointerArg(refcon)},
                          {simhost::windowArg(id)}};
    });
    return id;
}

XPLM_API void XPLMDestroyWindow(XPLMWindowID window) {
    traceHostCall("XPLMDestroyWindow", [&] { return TracedCall{{simhost::windowArg(window)}}; });
    simhost::Window* w = simhost::asWindow(window);
    // Looked up with asWindow, not liveWindow. The record is kept, only marked, so a stale handle
    // still leads to it and liveWindow can tell it from an open window.
    if (w != nullptr) {
        w->destroyed = true;
        // A destroyed window must not keep the mouse capture, or later mouse handling would still
        // be directed to it.
        if (simhost::host().mouseCapture == w) {
            simhost::host().mouseCapture = nullptr;
        }
    }
}

XPLM_API void XPLMGetWindowGeometry(XPLMWindowID window, int* left, int* top, int* right,
                                    int* bottom) {
    const simhost::Window* w = simhost::liveWindow(window);
    // A copy, so the out-parameters and the trace show the same four numbers. A window that isn't
    // live gives a default Geometry, and the out-parameters are still written.
    const simhost::Geometry g = w != nullptr ? w->info.geometry : simhost::Geometry{};
    writeOut(left, g.left);
    writeOut(top, g.top);
    writeOut(right, g.right);
    writeOut(bottom, g.bottom);
    traceHostCall("XPLMGetWindowGeometry", [&] {
        return TracedCall{{simhost::windowArg(window)},
                          {TraceArg::integer(g.left), TraceArg::integer(g.top),
                           TraceArg::integer(g.right), TraceArg::integer(g.bottom)}};
    });
}

XPLM_API void XPLMSetWindowGeometry(XPLMWindowID window, int left, int top, int right, int bottom) {
    traceHostCall("XPLMSetWindowGeometry", [&] {
        return TracedCall{{simhost::windowArg(window), TraceArg::integer(left),
                           TraceArg::integer(top), TraceArg::integer(right),
                           TraceArg::integer(bottom)}};
    });
    // For a window that isn't live the request is traced, but no geometry changes.
    simhost::Window* w = simhost::liveWindow(window);
    if (w != nullptr) {
        w->info.geometry = {left, top, right, bottom};
    }
}

XPLM_API void XPLMGetScreenSize(int* width, int* height) {
    const auto& h = simhost::host();
    writeOut(width, h.screenWidth);
    writeOut(height, h.screenHeight);
    traceHostCall("XPLMGetScreenSize", [&] {
        return TracedCall{{},
                          {TraceArg::integer(h.screenWidth), TraceArg::integer(h.screenHeight)}};
    });
}

XPLM_API XPLMDataRef XPLMFindDataRef(const char* name) {
    // Every lookup counts, including a null name or one that isn't found; both return null and are
    // traced with that null result.
    ++simhost::counters().dataLookups;
    simhost::Dataref* found = nullptr;
    if (name != nullptr) {
        const auto& byName = simhost::host().datarefsByName;
        const auto it = byName.find(name);
        if (it != byName.end()) {
            found = it->second;
        }
    }
    traceHostCall("XPLMFindDataRef", [&] {
        return TracedCall{{TraceArg::string(name)}, {simhost::datarefArg(found)}};
    });
    return found;
}

XPLM_API int XPLMGetDatai(XPLMDataRef ref) {
    const simhost::Dataref* d = readDataref(ref, simhost::DatarefType::Int);
    // Zero stands for a null, removed or wrongly typed dataref, so the caller can't tell it from a
    // stored zero.
    const int value = d != nullptr ? d->intValue : 0;
    traceHostCall("XPLMGetDatai", [&] {
        return TracedCall{{simhost::datarefArg(ref)}, {TraceArg::integer(value)}};
    });
    return value;
}

XPLM_API float XPLMGetDataf(XPLMDataRef ref) {
    const simhost::Dataref* d = readDataref(ref, simhost::DatarefType::Float);
    const float value = d != nullptr ? d->floatValue : 0.0f;
    traceHostCall("XPLMGetDataf", [&] {
        return TracedCall{{simhost::datarefArg(ref)}, {TraceArg::single(value)}};
    });
    return value;
}

XPLM_API int XPLMGetDatavf(XPLMDataRef ref, float* values, int offset, int max) {
    const simhost::Dataref* d = readDataref(ref, simhost::DatarefType::FloatArray);
    int count = 0;
    if (d != nullptr) {
        const int size = static_cast<int>(d->array.size());
        if (values == nullptr) {
            // offset and max play no part in this branch; nothing is copied.
            count = size; // the simulator's way of asking for the length
        } else if (offset >= 0 && offset < size && max > 0) {
            // Clips the request to what is left of the array: with 8 elements, offset 6 and max 4,
            // the count is min(4, 2) = 2. An offset outside the array or a max of zero or less
            // skips this branch and leaves count at 0, with values untouched.
            count = std::min(max, size - offset);
            std::copy_n(d->array.begin() + offset, count, values);
        }
    }
    traceHostCall("XPLMGetDatavf", [&] {
        TracedCall call{
            {simhost::datarefArg(ref), TraceArg::integer(offset), TraceArg::integer(max)},
            {TraceArg::integer(count)}};
        // The count is the first result and the copied values follow it. A length query has a
        // count but no values, so values must be tested before it is indexed.
        for (int k = 0; d != nullptr && values != nullptr && k < count; ++k) {
            call.results.push_back(TraceArg::single(values[k]));
        }
        return call;
    });
    return count;
}

XPLM_API XPLMCommandRef XPLMCreateCommand(const char* name, const char* description) {
    // A null name is looked up and stored as the empty string, while the trace entry below still
    // shows the null that was passed.
    const std::string commandName = name != nullptr ? name : "";
    // Names under sim/ are the simulator's; version 10 says so in Log.txt and creates it anyway.
    if (commandName.starts_with("sim/")) {
        simhost::writeSimulatorLog("It is illegal to register a command starting with sim/\n");
    }
    // The lookup comes first so that one name keeps one handle. On a repeat call the new
    // description is traced but not stored; the first one stands.
    XPLMCommandRef ref = simhost::findCommand(commandName);
    // Creating a command that exists gives the existing one, as in the simulator.
    if (ref == nullptr) {
        auto c = std::make_unique<simhost::Command>();
        c->name = commandName;
        c->description = description != nullptr ? description : "";
        ref = c.get();
        simhost::host().commands.push_back(std::move(c));
    }
    traceHostCall("XPLMCreateCommand", [&] {
        return TracedCall{{TraceArg::string(name), TraceArg::string(description)},
                          {simhost::commandArg(ref)}};
    });
    return ref;
}

XPLM_API void XPLMRegisterCommandHandler(XPLMCommandRef command, XPLMCommandCallback_f handler,
                                         int before, void* refcon) {
    traceHostCall("XPLMRegisterCommandHandler", [&] {
        return TracedCall{{simhost::commandArg(command), simhost::functionArg(address(handler)),
                           TraceArg::integer(before), simhost::pointerArg(refcon)}};
    });
    simhost::Command* c = simhost::asCommand(command);
    // A null handler is traced but never stored, so the list holds only callable entries.
    // Duplicates aren't filtered: registering the same handler twice adds two entries, in order of
    // registration.
    if (c != nullptr && handler != nullptr) {
        c->handlers.push_back({handler, before, refcon});
    }
}

XPLM_API void XPLMUnregisterCommandHandler(XPLMCommandRef command, XPLMCommandCallback_f handler,
                                           int before, void* refcon) {
    traceHostCall("XPLMUnregisterCommandHandler", [&] {
        return TracedCall{{simhost::commandArg(command), simhost::functionArg(address(handler)),
                           TraceArg::integer(before), simhost::pointerArg(refcon)}};
    });
    simhost::Command* c = simhost::asCommand(command);
    if (c == nullptr) {
        return;
    }
    // Only a registration with the very same arguments is removed.
    auto& handlers = c->handlers;
    // Finds the first match only, so a handler registered twice needs two calls to go. No match
    // leaves the list as it was.
    const auto it = std::find_if(handlers.begin(), handlers.end(), [&](const simhost::Handler& h) {
        return h.callback == handler && h.before == before && h.refcon == refcon;
    });
    if (it != handlers.end()) {
        handlers.erase(it);
    }
}

XPLM_API void XPLMSetGraphicsState(int fog, int textureUnits, int lighting, int alphaTesting,
                                   int alphaBlending, int depthTesting, int depthWriting) {
    traceHostCall("XPLMSetGraphicsState", [&] {
        return TracedCall{{TraceArg::integer(fog), TraceArg::integer(textureUnits),
                           TraceArg::integer(lighting), TraceArg::integer(alphaTesting),
                           TraceArg::integer(alphaBlending), TraceArg::integer(depthTesting),
                           TraceArg::integer(depthWriting)}};
    });
    // The hook runs after the trace entry is made, so anything it appends comes after the call
    // that caused it. With no hook set, the call is only counted and traced.
    const auto hook = simhost::host().hooks.setGraphicsState;
    if (hook != nullptr) {
        hook(fog, textureUnits, lighting, alphaTesting, alphaBlending, depthTesting, depthWriting);
    }
}

XPLM_API void XPLMBindTexture2d(int textureNum, int textureUnit) {
    traceHostCall("XPLMBindTexture2d", [&] {
        return TracedCall{{TraceArg::integer(textureNum), TraceArg::integer(textureUnit)}};
    });
    const auto hook = simhost::host().hooks.bindTexture2d;
    if (hook != nullptr) {
        hook(textureNum, textureUnit);
    }
}

XPLM_API void XPLMGenerateTextureNumbers(int* outTextureIDs, int inCount) {
    std::vector<int> names;
    for (int k = 0; k < inCount; ++k) {
        // Incremented before use, so numbers never repeat while the counter isn't reset: from 7, a
        // request for 3 gives 8, 9 and 10. A count of zero or less gives none.
        names.push_back(++simhost::host().lastTextureNumber);
        // A null array still uses up the numbers, and they are still traced; the test avoids doing
        // arithmetic on a null pointer.
        writeOut(outTextureIDs == nullptr ? nullptr : outTextureIDs + k, names.back());
    }
    traceHostCall("XPLMGenerateTextureNumbers", [&] {
        TracedCall call{{TraceArg::integer(inCount)}};
        for (int name : names) {
            call.results.push_back(TraceArg::integer(name));
        }
        return call;
    });
}

XPLM_API void XPLMGetSystemPath(char* outSystemPath) {
    std::string path = systemPath();
    // Equal length already counts as too long, because the terminator needs one more byte.
    const bool tooLong = path.size() >= simhost::systemPathBufferSize;
    if (tooLong && !simhost::host().systemPathFillsTheBuffer) {
        simhost::reportViolation("XPLMGetSystemPath: the simulator's folder " + path +
                                 " does not fit the 512 characters the SDK asks for");
        // The emptied path takes the terminated branch below, so the caller receives an empty
        // string.
        path.clear();
    }
    if (outSystemPath != nullptr) {
        if (path.size() >= simhost::systemPathBufferSize) {
            // As far as the buffer goes, with no room left for the terminator.
            std::copy_n(path.begin(), simhost::systemPathBufferSize, outSystemPath);
        } else {
            std::copy(path.begin(), path.end(), outSystemPath);
            outSystemPath[path.size()] = '\0';
        }
    }
    // The folder differs from run to run and platform to platform; the trace names it.
    traceHostCall("XPLMGetSystemPath", [&] {
        return TracedCall{{}, {TraceArg::handle(outSystemPath, "the simulator's folder")}};
    });
}

XPLM_API void XPLMDebugString(const char* text) {
    traceHostCall("XPLMDebugString", [&] { return TracedCall{{TraceArg::string(text)}}; });
    // Null is recorded as an empty line, while the trace entry keeps the null. The text goes to
    // both lists unchanged, with no newline added.
    const std::string line = text != nullptr ? text : "";
    simhost::host().debugLines.push_back(line);
    simhost::host().logLines.push_back(line);
}

XPLM_API void XPLMSpeakString(const char* text) {
    traceHostCall("XPLMSpeakString", [&] { return TracedCall{{TraceArg::string(text)}}; });
    simhost::host().spokenLines.push_back(text != nullptr ? text : "");
}

XPLM_API float XPLMGetElapsedTime(void) {
    // Read once, so the traced value is the one returned. Asking for the time doesn't advance it.
    const float elapsed = simhost::host().elapsed;
    traceHostCall("XPLMGetElapsedTime", [&] {
        return TracedCall{{}, {TraceArg::single(elapsed)}};
    });
    return elapsed;
}

} // extern "C"
