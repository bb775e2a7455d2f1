// The atlas reader against a plain decoder of the same bytes. The plain decoder walks the file
// pixel by pixel exactly as the reader's contract words it and shares no code with the reader;
// the comparison runs loadAtlasTga on the bytes as a file and holds it to the plain decoder's
// result, alerts, record fields and pixels, and to closing the file. The fuzz target, the corpus
// replay and the differential test all use it.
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

Outcome decodePlainly(const uint8_t* data, size_t size);

// Loads the bytes with loadAtlasTga and compares; returns the first difference, empty if none.
std::string compareWithPlainDecoder(const uint8_t* data, size_t size);

} // namespace tgaoracle
