// The simulator's OpenGL context as the recording host keeps it, and the simulator's rules for
// what a plug-in may leave in it. The recording OpenGL reports every call here, recorded or not;
// the host runs each callback and entry point of the module inside a ModuleCallbackScope, which
// checks that the state XPLMSetGraphicsState does not own is as the callback found it:
//   owned by XPLMSetGraphicsState (free to change): fog, texturing, lighting, alpha testing,
//     blending, depth testing, depth writing;
//   checked: every other capability of glEnable/glDisable (line smoothing, scissoring, ...),
//     GL_UNPACK_ALIGNMENT and GL_UNPACK_ROW_LENGTH, the depth of the modelview, projection and
//     texture matrix stacks, and the matrix mode.
// Texture names come from XPLMGenerateTextureNumbers and binding goes through XPLMBindTexture2d:
// glGenTextures and glBindTexture break the rules. So does an upload larger than
// GL_MAX_TEXTURE_SIZE, which the driver refuses.
//
// A broken rule is a violation: one line naming the call or callback and what it broke, kept
// until reset and passed at once to the violation handler (the tests' handler fails the test).
#pragma once

#include "host/trace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace simhost {

// ---- The context, as the simulator's drawing leaves it before the module runs ----
// Back to OpenGL's defaults at reset, with a GL_MAX_TEXTURE_SIZE of 16384 (Mesa's software
// driver's). A driver may set the unpack alignment to 1, 2, 4 or 8. A limit of 0 is a driver that
// names none and takes any size.
SIMHOST_API void setMaxTextureSize(int32_t size);
SIMHOST_API void setUnpackAlignment(int32_t alignment);
SIMHOST_API int32_t unpackAlignment();
SIMHOST_API int32_t unpackRowLength();
// What glGetIntegerv answers; 0, and a violation, for a query the host does not model.
SIMHOST_API int32_t glInteger(uint32_t pname);

// ---- Reported by the recording OpenGL ----
// Every call by name with its arguments as the trace shows them, before it is traced.
SIMHOST_API void observeGlCall(const char* name, const std::vector<TraceArg>& args);
SIMHOST_API void observeTextureUpload(int32_t width, int32_t height);

// ---- Callbacks and violations ----
// While it lives, one callback or entry point of the module runs ("XPluginStart", "the draw
// callback"); when it ends it reports every piece of checked state the callback left changed. A
// callback run inside another is checked as part of the outer one.
class SIMHOST_API ModuleCallbackScope {
public:
    explicit ModuleCallbackScope(const char* what);
    ~ModuleCallbackScope();
    ModuleCallbackScope(const ModuleCallbackScope&) = delete;
    ModuleCallbackScope& operator=(const ModuleCallbackScope&) = delete;

private:
    const char* what;
    bool outermost;
};

SIMHOST_API void reportViolation(const std::string& text);
SIMHOST_API const std::vector<std::string>& violations();
SIMHOST_API std::vector<std::string> takeViolations();
// Called with each violation as it happens; kept across reset. Null: only kept in violations().
SIMHOST_API void setViolationHandler(void (*handler)(const std::string& text));

// Back to the defaults above, no violations; called by reset().
SIMHOST_API void resetGlState();

} // namespace simhost
