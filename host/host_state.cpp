/*
 * Holds the host's records in one shared HostState and connects them with the opaque handles the
 * module passes around. Window and command handles are found by comparing addresses with the
 * stored records, so an unknown one is never dereferenced. The trace helpers use these look-ups to
 * give handles readable labels.
 */
#include "host/host_state.h"

namespace simhost {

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
    // Destroyed windows stay in the list, so asWindow alone would still return them.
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
    // Uses asWindow rather than liveWindow so that a destroyed window still prints with its
    // number.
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

void writeSimulatorLog(const std::string& line) {
    host().logLines.push_back(line);
}

} // namespace simhost
