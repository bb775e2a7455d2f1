// The shared trace, its printing and the handle labels. Portable: no platform calls.
#include "host/trace.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <utility>

namespace simhost {

namespace {

// What the trace functions share. All of it except the hook list goes back to its starting value
// in runResetHooks.
struct TraceStore {
    bool recording = true;
    std::vector<TraceCall> calls;
    std::map<const void*, int> functionLabels;
    Counters counters;
    uint32_t lastTextureName = 0;
    std::vector<void (*)()> resetHooks;
};

// Built on first use, so code in another file may call addResetHook while its own statics are
// still being set up.
TraceStore& store() {
    static TraceStore instance;
    return instance;
}

// Locale-independent and the same on every C runtime: "%.9g" of a float, "%.17g" of a double.
std::string formatNumber(double value, int precision) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    // to_chars writes no terminator, so the end has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

std::string quote(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            // The casts matter where char is signed: a byte of 0x80 or more would be negative,
            // pass the < 0x20 test and be escaped. As it is, UTF-8 text goes through unchanged,
            // while byte 1 prints as \x01.
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
                out += hex;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Pads to at least four digits: 0xDE1 prints as 0x0DE1, and longer values keep all their digits.
std::string hexEnum(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(value));
    return buffer;
}

// The product wraps modulo 2^64, which unsigned arithmetic defines, so equal bytes give the same
// hash on every platform.
uint64_t fnv1a(const std::vector<unsigned char>& bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char b : bytes) {
        hash = (hash ^ b) * 0x100000001b3ull;
    }
    return hash;
}

} // namespace

TraceArg TraceArg::integer(int64_t value) {
    TraceArg a;
    a.kind = Kind::Int;
    a.i = value;
    return a;
}

TraceArg TraceArg::enumerant(uint32_t value) {
    return enumerant(value, nullptr);
}

// A caller passes a name where the number alone is ambiguous; null leaves the choice to
// glEnumName.
TraceArg TraceArg::enumerant(uint32_t value, const char* name) {
    TraceArg a;
    a.kind = Kind::Enum;
    a.i = value;
    a.text = name != nullptr ? std::string(name) : glEnumName(value);
    return a;
}

// Widening to double is exact. The kind remembers that it was a float, so print uses 9 digits:
// 0.1f prints as 0.100000001, while the double 0.1 prints as 0.10000000000000001.
TraceArg TraceArg::single(float value) {
    TraceArg a;
    a.kind = Kind::Float;
    a.d = static_cast<double>(value);
    return a;
}

TraceArg TraceArg::wide(double value) {
    TraceArg a;
    a.kind = Kind::Double;
    a.d = value;
    return a;
}

TraceArg TraceArg::string(const char* value) {
    TraceArg a;
    a.kind = Kind::Text;
    if (value == nullptr) {
        // Without the mark, a null string and an empty one would both have empty text; print shows
        // them as null and "".
        a.i = 1; // marks a null string
    } else {
        a.text = value;
    }
    return a;
}

// The address is kept in i for comparing, but print uses only the label, because addresses differ
// from run to run.
TraceArg TraceArg::handle(const void* pointer, std::string label) {
    TraceArg a;
    a.kind = Kind::Handle;
    a.i = static_cast<int64_t>(reinterpret_cast<uintptr_t>(pointer));
    a.text = pointer == nullptr ? std::string("null") : std::move(label);
    return a;
}

double TraceArg::number() const {
    switch (kind) {
    case Kind::Float:
    case Kind::Double:
        return d;
    default:
        return static_cast<double>(i);
    }
}

std::string TraceArg::print() const {
    switch (kind) {
    case Kind::Int:
        return std::to_string(i);
    case Kind::Enum:
    case Kind::Handle:
        return text;
    case Kind::Float:
        return formatNumber(d, 9);
    case Kind::Double:
        return formatNumber(d, 17);
    case Kind::Text:
        return i == 1 ? std::string("null") : quote(text);
    }
    // Reached only by a kind that no case above handles.
    return "?";
}

std::string TraceCall::line() const {
    std::string out = name + "(";
    for (size_t k = 0; k < args.size(); ++k) {
        if (k > 0) {
            out += ", ";
        }
        out += args[k].print();
    }
    // Bulk data prints as its size and hash, after the arguments. The longest tail is 53
    // characters (2 + 20 digits + 15 + 16), so it fits the buffer.
    if (!bytes.empty()) {
        char tail[64];
        std::snprintf(tail, sizeof tail, "%s%zu bytes fnv1a 0x%016llx", args.empty() ? "" : ", ",
                      bytes.size(), static_cast<unsigned long long>(fnv1a(bytes)));
        out += tail;
    }
    out += ")";
    for (size_t k = 0; k < results.size(); ++k) {
        out += k == 0 ? " -> " : ", ";
        out += results[k].print();
    }
    return out;
}

bool recording() {
    return store().recording;
}

void setRecording(bool on) {
    store().recording = on;
}

void appendTrace(TraceCall call) {
    TraceStore& s = store();
    if (s.recording) {
        s.calls.push_back(std::move(call));
    }
}

// The reference follows later calls, but an element's address may change when appendTrace grows
// the list.
const std::vector<TraceCall>& trace() {
    return store().calls;
}

void clearTrace() {
    store().calls.clear();
}

std::string traceText() {
    return traceText(store().calls);
}

std::string traceText(const std::vector<TraceCall>& calls) {
    std::string out;
    for (const TraceCall& call : calls) {
        out += call.line();
        out += '\n';
    }
    return out;
}

// Numbers follow the order in which pointers are first seen: the first is fn#1, the next new one
// fn#2, and a repeat keeps its number. clearTrace leaves the labels alone, so they stay the same
// until a reset.
std::string labelFunction(const void* pointer) {
    if (pointer == nullptr) {
        return "null";
    }
    auto& labels = store().functionLabels;
    const auto found = labels.find(pointer);
    const int number =
        found != labels.end()
            ? found->second
            : labels.emplace(pointer, static_cast<int>(labels.size()) + 1).first->second;
    return "fn#" + std::to_string(number);
}

Counters& counters() {
    return store().counters;
}

void resetCounters() {
    store().counters = Counters{};
}

uint32_t allocateTextureName() {
    // Incremented first, so names start at 1; in OpenGL, 0 is the default texture and not a name
    // to hand out.
    return ++store().lastTextureName;
}

// Hooks stay for the whole run, and one added twice runs twice.
void addResetHook(void (*hook)()) {
    store().resetHooks.push_back(hook);
}

void runResetHooks() {
    TraceStore& s = store();
    s.calls.clear();
    s.functionLabels.clear();
    s.counters = Counters{};
    s.lastTextureName = 0;
    s.recording = true;
    // The hooks run after the store is back at its start, so calls they record stay in the new
    // trace. A hook must not add another hook, since growing the list would break this loop.
    for (void (*hook)() : s.resetHooks) {
        hook();
    }
}

std::string glEnumName(uint32_t value) {
    // Capabilities, targets and parameters; primitive modes and blend factors overlap these
    // small values and are named by the recorder where they occur.
    static const std::pair<uint32_t, const char*> names[] = {
        {0x0B20, "GL_LINE_SMOOTH"},
        {0x0B41, "GL_POLYGON_SMOOTH"},
        {0x0B50, "GL_LIGHTING"},
        {0x0B60, "GL_FOG"},
        {0x0B71, "GL_DEPTH_TEST"},
        {0x0BC0, "GL_ALPHA_TEST"},
        {0x0BE2, "GL_BLEND"},
        {0x0C11, "GL_SCISSOR_TEST"},
        {0x0C50, "GL_PERSPECTIVE_CORRECTION_HINT"},
        {0x0C51, "GL_POINT_SMOOTH_HINT"},
        {0x0C52, "GL_LINE_SMOOTH_HINT"},
        {0x0C53, "GL_POLYGON_SMOOTH_HINT"},
        {0x0BA0, "GL_MATRIX_MODE"},
        {0x0CF2, "GL_UNPACK_ROW_LENGTH"},
        {0x0CF5, "GL_UNPACK_ALIGNMENT"},
        {0x0D05, "GL_PACK_ALIGNMENT"},
        {0x0D33, "GL_MAX_TEXTURE_SIZE"},
        {0x0DE1, "GL_TEXTURE_2D"},
        {0x1100, "GL_DONT_CARE"},
        {0x1101, "GL_FASTEST"},
        {0x1102, "GL_NICEST"},
        {0x1401, "GL_UNSIGNED_BYTE"},
        {0x1406, "GL_FLOAT"},
        {0x1700, "GL_MODELVIEW"},
        {0x1701, "GL_PROJECTION"},
        {0x1702, "GL_TEXTURE"},
        {0x1906, "GL_ALPHA"},
        {0x1907, "GL_RGB"},
        {0x1908, "GL_RGBA"},
        {0x1909, "GL_LUMINANCE"},
        {0x190A, "GL_LUMINANCE_ALPHA"},
        {0x2100, "GL_MODULATE"},
        {0x2200, "GL_TEXTURE_ENV_MODE"},
        {0x2300, "GL_TEXTURE_ENV"},
        {0x2600, "GL_NEAREST"},
        {0x2601, "GL_LINEAR"},
        {0x2800, "GL_TEXTURE_MAG_FILTER"},
        {0x2801, "GL_TEXTURE_MIN_FILTER"},
        {0x2802, "GL_TEXTURE_WRAP_S"},
        {0x2803, "GL_TEXTURE_WRAP_T"},
        {0x2900, "GL_CLAMP"},
        {0x2901, "GL_REPEAT"},
        {0x80E0, "GL_BGR"},
        {0x80E1, "GL_BGRA"},
        {0x812F, "GL_CLAMP_TO_EDGE"},
    };
    // A plain scan in table order; a value not listed prints as hex, so an unknown enum still
    // shows in the trace.
    for (const auto& [code, name] : names) {
        if (code == value) {
            return name;
        }
    }
    return hexEnum(value);
}

} // namespace simhost
