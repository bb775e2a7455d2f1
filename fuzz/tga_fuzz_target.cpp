// The atlas reader on any bytes: loadAtlasTga reads each input as a file and is held to a plain
// decoder of the same bytes (fuzz/tga_oracle.h): result, alerts, record and pixels, and no file
// left open. Any difference aborts, which the fuzzer and the replay tool report as a finding.
#include "fuzz/tga_oracle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Images above the oracle's allocation cap are refused by the allocator rather than mapped; the
// cap here and tgaoracle::allocationCapBytes are the same 64 MiB.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=64";
}
static_assert(tgaoracle::allocationCapBytes == uint64_t{64} << 20);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string difference = tgaoracle::compareWithAndWithoutADriverLimit(data, size);
    if (!difference.empty()) {
        std::fprintf(stderr, "tga fuzz: %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
