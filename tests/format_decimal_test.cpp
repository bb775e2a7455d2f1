// The integer labels (heading "%03d", barometer "%4d", tape labels "%3d") are written without
// snprintf; this holds every byte to what snprintf writes. In the suite: every value up to a
// million either side of zero, every value within two thousand of each change of digit count and
// of both ends of the 32-bit range, and 200,000 values spread over all of it. By hand,
// format_decimal_exhaustive compares all 2^32 values (about seven minutes on six threads).
#include "tests/support/format_decimal_check.h"

#include <gtest/gtest.h>

#include <cstdint>

using hosttest::firstDifference;

namespace {

TEST(FormatDecimal, WritesWhatSnprintfWritesAroundZero) {
    EXPECT_EQ(firstDifference(-1'000'000, 1'000'000), "");
}

TEST(FormatDecimal, WritesWhatSnprintfWritesAtEveryChangeOfLengthAndBothEnds) {
    for (int64_t power = 1; power <= 1'000'000'000; power *= 10) {
        EXPECT_EQ(firstDifference(power - 2'000, power + 2'000), "");
        EXPECT_EQ(firstDifference(-power - 2'000, -power + 2'000), "");
    }
    EXPECT_EQ(firstDifference(INT32_MIN, INT32_MIN + 2'000), "");
    EXPECT_EQ(firstDifference(INT32_MAX - 2'000, INT32_MAX), "");
}

TEST(FormatDecimal, WritesWhatSnprintfWritesAcrossTheWholeRange) {
    uint64_t state = 0x853C49E6748FEA9Bu;
    for (int k = 0; k < 200'000; ++k) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const int64_t value = static_cast<int32_t>(static_cast<uint32_t>(state >> 32));
        ASSERT_EQ(firstDifference(value, value), "");
    }
}

} // namespace
