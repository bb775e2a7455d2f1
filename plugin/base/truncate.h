// Float-to-integer conversion toward zero, defined for every input: a value that fits is truncated
// exactly as a cast would; beyond the range it saturates, and NaN gives 0.
#pragma once

#include <cstdint>

constexpr int32_t truncateToInt32(double value) {
    if (!(value == value)) {
        return 0;
    }
    if (value >= 2147483648.0) {
        return INT32_MAX;
    }
    if (value <= -2147483649.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}
