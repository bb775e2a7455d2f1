// The atlas reader against a plain decoder of the same bytes. The plain decoder walks the file
// pixel by pixel exactly as the reader's contract words it and shares no code with the reader;
// the comparison runs loadAtlasTga on the bytes as a file and holds it to the plain decoder's
// result, alerts, record fields and pixels, and to closing the file. The fuzz target, the corpus
// replay and the differential test all use it. A driver's limit on the texture size is one more
// check the plain decoder makes in the reader's order: after the header's fields, before the
// pixel memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tgaoracle {

// The largest pixel memory the checks allow the allocator to refuse: above it the reader may
// report "Could not allocate memory for image" instead of what the file calls for. The fuzz
// target's sanitizer options cap allocations at the same size.
inline constexpr uint64_t allocationCapBytes = uint64_t{64} << 20;

struct Alert {
    std::string text;
    std::string caption;
    bool operator==(const Alert&) const = default;
};

// What loadAtlasTga must do with a file, and the record it must leave.
struct Outcome {
    bool loaded = false;
    std::vector<Alert> alerts;
    uint32_t bitsPerPixel = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pixelFormat = 0;
    std::vector<uint8_t> pixels; // loaded only
    uint64_t imageSize = 0;      // the pixel memory the reader asks for; 0 before it gets there
};

// largestSide: the driver's largest texture side the reader is given (0: no limit).
Outcome decodePlainly(const uint8_t* data, size_t size, uint32_t largestSide = 0);

// Loads the bytes with loadAtlasTga and compares; returns the first difference, empty if none.
std::string compareWithPlainDecoder(const uint8_t* data, size_t size, uint32_t largestSide = 0);

// The comparison with no driver limit, then with a limit one below the header's larger side,
// which the reader must refuse from the header (cheaply: nothing is allocated or decoded).
std::string compareWithAndWithoutADriverLimit(const uint8_t* data, size_t size);

} // namespace tgaoracle
