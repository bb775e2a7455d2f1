// The recording host's OpenGL context and the simulator's rules for it. Portable: no GL header.
#include "host/gl_state.h"

#include "host/gl_enumerants.h"

#include <map>
#include <utility>

namespace simhost {

namespace {

// The capabilities XPLMSetGraphicsState sets for whoever draws next.
bool ownedByGraphicsState(uint32_t capability) {
    // Changes to these are still tracked in CheckedState::enabled; leaks() uses this test to leave
    // them out of its report.
    switch (capability) {
    case gl::fog:
    case gl::lighting:
    case gl::depthTest:
    case gl::alphaTest:
    case gl::blend:
    case gl::texture2d:
        return true;
    default:
        return false;
    }
}

// What the simulator expects back after a callback.
struct CheckedState {
    std::map<uint32_t, bool> enabled; // capabilities ever touched; untouched ones are off
    int32_t unpackAlignment = 4;
    int32_t unpackRowLength = 0;
    // Goes negative when a callback pops more than it pushed. Only the difference between two
    // snapshots matters.
    std::map<uint32_t, int> stackDepth; // pushes minus pops, per matrix mode
    uint32_t matrixMode = gl::modelview;

    // Uses find rather than operator[], which would insert an entry and can't be called on a const
    // map.
    bool isEnabled(uint32_t capability) const {
        const auto found = enabled.find(capability);
        return found != enabled.end() && found->second;
    }
    int depth(uint32_t mode) const {
        const auto found = stackDepth.find(mode);
        return found != stackDepth.end() ? found->second : 0;
    }
};

// Everything a reset clears lives here, so resetGlState can replace it in one assignment. The
// violation handler stays outside and so survives.
struct GlContext {
    CheckedState state;
    CheckedState beforeCallback; // the state the outermost running callback found
    int32_t maxTextureSize = 16384;
    std::vector<std::string> violations;
    int callbackDepth = 0;
};

// Built on first use. A reset assigns into the same object, so references to it stay valid.
GlContext& context() {
    static GlContext instance;
    return instance;
}

void (*violationHandler)(const std::string&) = nullptr;

std::string modeName(uint32_t mode) {
    return glEnumName(mode);
}

// Each change from before to after, as "what, now (was before)".
std::vector<std::string> leaks(const CheckedState& before, const CheckedState& after) {
    std::vector<std::string> out;
    // Merges both key sets; only the keys are used. A capability first enabled inside the callback
    // is in after alone, and before.isEnabled then answers off, so it is reported. One enabled and
    // disabled again compares equal and isn't.
    std::map<uint32_t, bool> capabilities = before.enabled;
    capabilities.insert(after.enabled.begin(), after.enabled.end());
    for (const auto& [capability, ignored] : capabilities) {
        if (!ownedByGraphicsState(capability) &&
            before.isEnabled(capability) != after.isEnabled(capability)) {
            out.push_back(glEnumName(capability) + " left " +
                          (after.isEnabled(capability) ? "enabled" : "disabled"));
        }
    }
    if (before.unpackAlignment != after.unpackAlignment) {
        out.push_back("GL_UNPACK_ALIGNMENT left at " + std::to_string(after.unpackAlignment) +
                      " (was " + std::to_string(before.unpackAlignment) + ")");
    }
    if (before.unpackRowLength != after.unpackRowLength) {
        out.push_back("GL_UNPACK_ROW_LENGTH left at " + std::to_string(after.unpackRowLength) +
                      " (was " + std::to_string(before.unpackRowLength) + ")");
    }
    for (uint32_t mode : {gl::modelview, gl::projection, gl::texture}) {
        // Compares counts, not matrix contents: a depth of 1 before and 3 after reads "2 deeper",
        // while balanced pushes and pops give 0.
        const int change = after.depth(mode) - before.depth(mode);
        if (change != 0) {
            out.push_back("the " + modeName(mode) + " matrix stack left " +
                          std::to_string(change > 0 ? change : -change) +
                          (change > 0 ? " deeper" : " shallower"));
        }
    }
    if (before.matrixMode != after.matrixMode) {
        out.push_back("the matrix mode left at " + modeName(after.matrixMode) + " (was " +
                      modeName(before.matrixMode) + ")");
    }
    return out;
}

uint32_t enumArg(const std::vector<TraceArg>& args, size_t index) {
    // A missing argument reads as 0 instead of indexing past the end.
    return index < args.size() ? static_cast<uint32_t>(args[index].i) : 0;
}

} // namespace

void setMaxTextureSize(int32_t size) {
    context().maxTextureSize = size;
}

void setUnpackAlignment(int32_t alignment) {
    // Stored as given. The recorder divides by this value when it sizes an upload, so it must be
    // 1, 2, 4 or 8.
    context().state.unpackAlignment = alignment;
}

int32_t unpackAlignment() {
    return context().state.unpackAlignment;
}

int32_t unpackRowLength() {
    return context().state.unpackRowLength;
}

int32_t glInteger(uint32_t pname) {
    const GlContext& c = context();
    switch (pname) {
    case gl::unpackAlignment:
        return c.state.unpackAlignment;
    case gl::unpackRowLength:
        return c.state.unpackRowLength;
    case gl::maxTextureSize:
        return c.maxTextureSize;
    case gl::matrixModeQuery:
        return static_cast<int32_t>(c.state.matrixMode);
    default:
        // The violation makes the gap visible, as the 0 returned below could pass for a real
        // answer.
        reportViolation("glGetIntegerv(" + glEnumName(pname) +
                        "): a query the test host does not model");
        return 0;
    }
}

// Updates the tracked state from the call's name and arguments; names not listed here change
// nothing.
void observeGlCall(const char* name, const std::vector<TraceArg>& args) {
    CheckedState& s = context().state;
    const std::string call = name;
    if (call == "glEnable" || call == "glDisable") {
        s.enabled[enumArg(args, 0)] = call == "glEnable";
    } else if (call == "glPushMatrix") {
        // Counted under the mode in force now, so a push in projection and a pop in modelview
        // leave two unbalanced stacks.
        ++s.stackDepth[s.matrixMode];
    } else if (call == "glPopMatrix") {
        --s.stackDepth[s.matrixMode];
    } else if (call == "glMatrixMode") {
        s.matrixMode = enumArg(args, 0);
    } else if (call == "glPixelStorei") {
        const int64_t value = args.size() > 1 ? args[1].i : 0;
        // OpenGL refuses other values and keeps the old setting, and so does this: an alignment of
        // 3 changes nothing.
        if (enumArg(args, 0) == gl::unpackAlignment &&
            (value == 1 || value == 2 || value == 4 || value == 8)) {
            s.unpackAlignment = static_cast<int32_t>(value);
        } else if (enumArg(args, 0) == gl::unpackRowLength && value >= 0) {
            s.unpackRowLength = static_cast<int32_t>(value);
        }
    } else if (call == "glGenTextures") {
        reportViolation("glGenTextures: a plug-in takes its texture names from "
                        "XPLMGenerateTextureNumbers; these may be the simulator's own");
    } else if (call == "glBindTexture") {
        reportViolation("glBindTexture: a plug-in binds with XPLMBindTexture2d; a direct bind "
                        "leaves the simulator's cached binding stale");
    }
}

void observeTextureUpload(int32_t width, int32_t height) {
    const int32_t largest = context().maxTextureSize;
    // A side equal to the limit passes: with 16384, a width of 16384 is accepted and 16385 is
    // reported.
    if (largest > 0 && (width > largest || height > largest)) {
        reportViolation("glTexImage2D: " + std::to_string(width) + " x " + std::to_string(height) +
                        " is beyond GL_MAX_TEXTURE_SIZE " + std::to_string(largest) +
                        "; the driver uploads nothing");
    }
}

ModuleCallbackScope::ModuleCallbackScope(const char* what)
    : what(what), outermost(context().callbackDepth == 0) {
    GlContext& c = context();
    // Only the outermost scope takes the snapshot; a nested one would overwrite it and hide what
    // the outer callback had already changed.
    if (outermost) {
        c.beforeCallback = c.state;
    }
    ++c.callbackDepth;
}

ModuleCallbackScope::~ModuleCallbackScope() {
    GlContext& c = context();
    if (c.callbackDepth > 0) {
        --c.callbackDepth; // not below 0 should a reset run inside the callback
    }
    // Changes made by a nested callback remain in the state, so the outermost scope still finds
    // them.
    if (!outermost) {
        return;
    }
    // The state isn't put back, so the next callback starts from the leaked values and doesn't
    // report them again. The handler runs inside a destructor here and must not throw.
    for (const std::string& leak : leaks(c.beforeCallback, c.state)) {
        reportViolation(std::string("after ") + what + ": " + leak);
    }
}

void reportViolation(const std::string& text) {
    // Stored before the handler runs, so the handler already finds it in violations().
    context().violations.push_back(text);
    if (violationHandler != nullptr) {
        violationHandler(text);
    }
}

const std::vector<std::string>& violations() {
    // This is the live list: later violations show up in it, and taking them or resetting empties
    // it.
    return context().violations;
}

std::vector<std::string> takeViolations() {
    // Leaves an empty list behind, so each violation is taken once.
    return std::exchange(context().violations, {});
}

void setViolationHandler(void (*handler)(const std::string& text)) {
    violationHandler = handler;
}

void resetGlState() {
    // Also zeroes callbackDepth and the snapshot, so a callback still running is compared with the
    // defaults when it ends.
    context() = GlContext{};
}

} // namespace simhost
