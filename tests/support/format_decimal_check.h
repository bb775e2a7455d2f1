// formatDecimal held to snprintf over a range of values, for the test and the exhaustive check.
#pragma once

#include "plugin/base/format_decimal.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace hosttest {

struct LabelFormat {
    const char* printfFormat;
    int width;
    char padding;
};

// The three the panels use, and the other widths either padding can take.
inline constexpr LabelFormat labelFormats[] = {
    {"%03d", 3, '0'}, {"%4d", 4, ' '}, {"%3d", 3, ' '}, {"%d", 0, ' '}, {"%012d", 12, '0'},
};

// The first value in [from, to] whose label differs from snprintf's, as text; empty if none.
inline std::string firstDifference(int64_t from, int64_t to) {
    for (int64_t wide = from; wide <= to; ++wide) {
        const int32_t value = static_cast<int32_t>(wide);
        for (const LabelFormat& format : labelFormats) {
            char expected[32];
            char written[32];
            const int expectedLength =
                std::snprintf(expected, sizeof expected, format.printfFormat, value);
            const int writtenLength = formatDecimal(written, value, format.width, format.padding);
            if (writtenLength != expectedLength || std::strcmp(written, expected) != 0) {
                return std::string(format.printfFormat) + " of " + std::to_string(value) + ": \"" +
                       written + "\", snprintf writes \"" + expected + "\"";
            }
        }
    }
    return "";
}

} // namespace hosttest
