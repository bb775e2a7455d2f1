// The one ordered trace of everything the module asks of its surroundings: host calls and OpenGL
// calls, each with its arguments and results, in the order they were made. The host library owns
// it; the recording OpenGL library appends to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#if defined(_WIN32)
#if defined(LUMORA_HOST_IMPLEMENTATION)
#define SIMHOST_API __declspec(dllexport)
#else
#define SIMHOST_API __declspec(dllimport)
#endif
#else
#define SIMHOST_API __attribute__((visibility("default")))
#endif

namespace simhost {

// One argument or result. Numbers keep their exact value: a float is stored widened to double
// (exact) and printed with 9 significant digits, a double with 17, so printed traces compare bit
// for bit. Handles keep the raw pointer value and print as a stable label.
struct SIMHOST_API TraceArg {
    enum class Kind { Int, Enum, Float, Double, Text, Handle };
    Kind kind = Kind::Int;
    int64_t i = 0;    // Int, Enum, Handle (the pointer value)
    double d = 0;     // Float, Double
    std::string text; // Text; the label of a Handle ("window#1", "fn#3", "null"); an Enum's name

    static TraceArg integer(int64_t value);
    static TraceArg enumerant(uint32_t value); // printed as GL_QUADS, GL_TEXTURE_2D, ...
    static TraceArg enumerant(uint32_t value, const char* name); // name null: printed in hex
    static TraceArg single(float value);
    static TraceArg wide(double value);
    static TraceArg string(const char* value); // null prints as null
    static TraceArg handle(const void* pointer, std::string label);

    // The number, whatever the numeric kind (Int, Enum, Float, Double, Handle).
    double number() const;
    std::string print() const;
};

struct SIMHOST_API TraceCall {
    std::string name;                 // "XPLMGetDatai", "glVertex2f", ...
    std::vector<TraceArg> args;       // in the order of the C signature, out-pointers left out
    std::vector<TraceArg> results;    // the return value, then each out-parameter written
    std::vector<unsigned char> bytes; // pixel bytes of a glTexImage2D upload

    bool isHost() const { return name.rfind("XPLM", 0) == 0; }
    bool isGl() const { return name.rfind("gl", 0) == 0; }
    double arg(size_t index) const { return args.at(index).number(); }
    int64_t intArg(size_t index) const { return args.at(index).i; }
    const std::string& textArg(size_t index) const { return args.at(index).text; }
    double result(size_t index = 0) const { return results.at(index).number(); }
    // One line: name(arg, arg) -> result, result   e.g.
    //   XPLMGetDatai(dataref("sim/graphics/view/view_type")) -> 1017
    //   glTexImage2D(GL_TEXTURE_2D, 0, 4, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, 16 bytes fnv1a 0x..)
    std::string line() const;
};

// While recording is off nothing is appended to the trace; the counters below still count. The
// recorder still builds each call's argument list, so a benchmark that counts allocations sends
// OpenGL to a sink of its own.
SIMHOST_API bool recording();
SIMHOST_API void setRecording(bool on);

SIMHOST_API void appendTrace(TraceCall call);
SIMHOST_API const std::vector<TraceCall>& trace();
SIMHOST_API void clearTrace(); // empties the trace; keeps the handle labels already given
// Every call, one per line, each ending with '\n'.
SIMHOST_API std::string traceText();
SIMHOST_API std::string traceText(const std::vector<TraceCall>& calls);

// Label of a function pointer passed by the module: "fn#k", k by first appearance since reset.
SIMHOST_API std::string labelFunction(const void* pointer);

// Counted always, recorded or not; cleared by reset() and resetCounters().
struct Counters {
    int64_t hostCalls = 0;   // every XPLM* call
    int64_t glCalls = 0;     // every gl* call reaching the recorder
    int64_t dataReads = 0;   // XPLMGetDatai + XPLMGetDataf + XPLMGetDatavf
    int64_t dataLookups = 0; // XPLMFindDataRef
};
SIMHOST_API Counters& counters();
SIMHOST_API void resetCounters();

// Texture names the recorder hands out from glGenTextures: 1, 2, ... since reset.
SIMHOST_API uint32_t allocateTextureName();

// Called by reset(), for state kept outside the host (the recorder's pixel-store state).
SIMHOST_API void addResetHook(void (*hook)());
SIMHOST_API void runResetHooks();

// The name of a GL enumerant the module uses ("GL_QUADS"), or "0x1234" when unknown.
SIMHOST_API std::string glEnumName(uint32_t value);

} // namespace simhost
