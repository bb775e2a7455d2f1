#include "sim/excerpt.h"

#include <cstdio>

namespace sim {

namespace {

constexpr size_t longestExcerpt = 72;

std::string printable(std::string_view text) {
    std::string result;
    for (char c : text.substr(0, longestExcerpt)) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            result += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            result += escaped;
        }
    }
    if (text.size() > longestExcerpt) {
        result += "...";
    }
    return result;
}

std::string lengthNote(std::string_view text) {
    return text.size() > longestExcerpt ? " (" + std::to_string(text.size()) + " bytes)" : "";
}

} // namespace

std::string excerpt(std::string_view text) {
    return printable(text) + lengthNote(text);
}

std::string quotedExcerpt(std::string_view text) {
    return "\"" + printable(text) + "\"" + lengthNote(text);
}

} // namespace sim
