// formatDecimal against snprintf for every 32-bit value, on six threads (about seven minutes): run
// by hand (build/default/tests/format_decimal_exhaustive); the suite's format_decimal_test checks a
// bounded set.
#include "tests/support/format_decimal_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

int main() {
    constexpr int threads = 6;
    constexpr int64_t span = (int64_t{1} << 32) / threads + 1;
    std::vector<std::string> differences(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &differences] {
            const int64_t from = int64_t{INT32_MIN} + t * span;
            differences[t] =
                hosttest::firstDifference(from, std::min<int64_t>(from + span - 1, INT32_MAX));
        });
    }
    bool same = true;
    for (int t = 0; t < threads; ++t) {
        workers[t].join();
        if (!differences[t].empty()) {
            std::printf("%s\n", differences[t].c_str());
            same = false;
        }
    }
    std::printf(same ? "formatDecimal writes what snprintf writes for all 2^32 values\n" : "");
    return same ? 0 : 1;
}
