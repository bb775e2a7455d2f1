// Window-geometry arithmetic: products of an integer and the single-precision scale formed in
// double (exact) and truncated toward zero. Sums and differences are formed in double as well, so
// a position far off the screen saturates instead of overflowing; every in-range value is exact.
#pragma once

#include "plugin/base/truncate.h"

#include <cstdint>

inline int32_t scaleToPixels(int32_t value, float scale) {
    return truncateToInt32(static_cast<double>(value) * static_cast<double>(scale));
}

inline int32_t pixelsToPanelUnits(int32_t pixels, float scale) {
    return truncateToInt32(static_cast<double>(pixels) / static_cast<double>(scale));
}

inline int32_t addSaturating(int32_t a, int32_t b) {
    return truncateToInt32(static_cast<double>(a) + static_cast<double>(b));
}

inline int32_t subtractSaturating(int32_t a, int32_t b) {
    return truncateToInt32(static_cast<double>(a) - static_cast<double>(b));
}
