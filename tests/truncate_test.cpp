// Every float-to-integer conversion of the plug-in truncates toward zero; beyond the 32-bit range
// it saturates and NaN gives 0. The cases sit at the ends of the range, where a comparison made
// the other way or one off leaves a conversion no integer can hold.
#include "plugin/base/truncate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct TruncateCase {
    double value;
    int32_t expected;
};

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

constexpr TruncateCase truncateCases[] = {
    {0.0, 0},
    {-0.0, 0},
    {0.75, 0},
    {-0.75, 0},
    {2147483646.5, 2147483646},
    {2147483647.0, INT32_MAX},
    {2147483647.75, INT32_MAX},
    {2147483648.0, INT32_MAX}, // 2^31, the first value that does not fit
    {2147483649.0, INT32_MAX},
    {1e300, INT32_MAX},
    {infinity, INT32_MAX},
    {-2147483647.5, -2147483647},
    {-2147483648.0, INT32_MIN},
    {-2147483648.75, INT32_MIN},
    {-2147483649.0, INT32_MIN}, // -2^31 - 1, the first value below the range
    {-2147483650.0, INT32_MIN},
    {-1e300, INT32_MIN},
    {-infinity, INT32_MIN},
    {nan, 0},
    {-nan, 0},
};

// Evaluated by the compiler too: there a conversion of a value no int32_t holds is an error, not
// whatever the processor happens to give.
constexpr bool everyCaseHolds() {
    for (const TruncateCase& c : truncateCases) {
        if (truncateToInt32(c.value) != c.expected) {
            return false;
        }
    }
    return true;
}
static_assert(everyCaseHolds());

TEST(TruncateToInt32, TruncatesTowardZeroSaturatesBeyondTheRangeAndGivesZeroForNan) {
    for (const TruncateCase& c : truncateCases) {
        // Through a volatile, so the conversion runs as built rather than folded.
        volatile double value = c.value;
        EXPECT_EQ(truncateToInt32(value), c.expected) << c.value;
    }
}

} // namespace
