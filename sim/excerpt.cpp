/*
 * Shortens text by its raw bytes first and escapes it afterwards, so a limit counts the input and
 * not what is printed: 72 unprintable bytes come out as 288 characters before the dots.
 */
#include "sim/excerpt.h"

#include <cstdio>

namespace sim {

namespace {

constexpr size_t longestExcerpt = 72;
constexpr size_t longestPath = 255;
constexpr size_t pathEnds = 100;

std::string escaped(std::string_view text) {
    std::string result;
    for (char c : text) {
        // Where char is signed, a byte such as 0xe9 is negative; unsigned, it fails the range test
        // and prints as two digits.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            result += c;
        } else {
            // The four characters of an escape and the closing null fit in eight.
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            result += code;
        }
    }
    return result;
}

std::string printable(std::string_view text) {
    return escaped(text.substr(0, longestExcerpt)) + (text.size() > longestExcerpt ? "..." : "");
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

std::string pathExcerpt(std::string_view path) {
    // The two ends of 100 bytes cannot overlap, as a path cut here has at least 256.
    if (path.size() <= longestPath) {
        return escaped(path);
    }
    return escaped(path.substr(0, pathEnds)) + "..." +
           escaped(path.substr(path.size() - pathEnds)) + " (" + std::to_string(path.size()) +
           " bytes)";
}

} // namespace sim
