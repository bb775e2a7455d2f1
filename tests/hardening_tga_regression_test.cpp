// Run-length streams that end or straddle exactly where the reader refills its read buffer (every
// 64 KiB of the stream): each failure must name the same reason it names anywhere else, and a
// pixel split across a refill must decode whole. The fuzzer's oracle checks this on random files;
// these fixtures pin the places where a buffered reader goes wrong.
#include "plugin/atlas/atlas_image.h"
#include "tests/support/reader_alerts.h"
#include "tests/support/tga_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t refill = 64 * 1024; // stream bytes per buffer fill

// A type-10 stream (24-bit unless told) with the pixels it decodes to, built packet by packet.
struct RleStream {
    size_t bytesPerPixel = 3;
    Bytes bytes;
    Bytes texels; // what the reader must give: red, green, blue (, alpha) per pixel
    uint8_t next = 1;

    Bytes pixel() {
        Bytes stored;
        for (size_t k = 0; k < bytesPerPixel; ++k) {
            stored.push_back(next++);
        }
        return stored;
    }
    void decodes(const Bytes& stored, size_t count) {
        for (size_t k = 0; k < count; ++k) {
            texels.insert(texels.end(), {stored[2], stored[1], stored[0]});
            if (bytesPerPixel == 4) {
                texels.push_back(stored[3]);
            }
        }
    }
    void run(size_t count) {
        const Bytes stored = pixel();
        bytes.push_back(static_cast<uint8_t>(127 + count));
        bytes.insert(bytes.end(), stored.begin(), stored.end());
        decodes(stored, count);
    }
    void raw(size_t count) {
        bytes.push_back(static_cast<uint8_t>(count - 1));
        for (size_t k = 0; k < count; ++k) {
            const Bytes stored = pixel();
            bytes.insert(bytes.end(), stored.begin(), stored.end());
            decodes(stored, 1);
        }
    }
    // Runs of one pixel and raw pairs (4 and 7 bytes at 24 bits) until the stream is exactly
    // `size` long.
    void fillTo(size_t size) {
        const size_t runBytes = 1 + bytesPerPixel;
        const size_t pairBytes = 1 + 2 * bytesPerPixel;
        size_t pairs = 0;
        while ((size - bytes.size() - pairBytes * pairs) % runBytes != 0) {
            ++pairs;
        }
        for (size_t k = 0; k < pairs; ++k) {
            raw(2);
        }
        while (bytes.size() < size) {
            run(1);
        }
    }
    size_t pixelCount() const { return texels.size() / bytesPerPixel; }
};

struct RefillCase {
    const char* name;
    RleStream stream;
    size_t fileBytes;    // of the stream kept in the file
    size_t imagePixels;  // width x height
    const char* failure; // null: the stream decodes
};

// The image is one row as wide as the stream's pixels need, or given.
Bytes tgaFile(const RleStream& stream, size_t keep, size_t pixels) {
    const uint16_t width = static_cast<uint16_t>(pixels);
    return hosttest::tgaFile(10, width, 1, static_cast<int>(8 * stream.bytesPerPixel),
                             Bytes(stream.bytes.begin(), stream.bytes.begin() + keep));
}

std::vector<RefillCase> refillCases() {
    std::vector<RefillCase> cases;
    {
        // The buffer runs dry exactly where a packet header is due.
        RleStream s;
        s.fillTo(refill);
        cases.push_back({"EndsAtTheRefillWhereAHeaderIsDue", s, s.bytes.size(), s.pixelCount() + 1,
                         "ERROR: Could not read RLE header"});
    }
    {
        // A raw pixel split 2 + 1 across the refill decodes whole; cut after the refill it is
        // an incomplete raw pixel.
        RleStream s;
        s.fillTo(refill - 3);
        s.raw(2);
        cases.push_back({"RawPixelAcrossTheRefill", s, s.bytes.size(), s.pixelCount(), nullptr});
        cases.push_back({"RawPixelCutAfterTheRefill", s, refill + 2, s.pixelCount(),
                         "ERROR: Could not read image data"});
        cases.push_back({"RawPixelCutAtTheRefill", s, refill, s.pixelCount(),
                         "ERROR: Could not read image data"});
    }
    {
        // A run's pixel split 1 + 2 across the refill.
        RleStream s;
        s.fillTo(refill - 2);
        s.run(5);
        cases.push_back({"RunPixelAcrossTheRefill", s, s.bytes.size(), s.pixelCount(), nullptr});
        cases.push_back({"RunPixelCutAfterTheRefill", s, refill + 1, s.pixelCount(),
                         "ERROR: Could not read from file"});
    }
    {
        // The largest packet there is, 128 raw pixels at 32 bits (513 bytes), begins with 512
        // bytes left before the refill: the buffer is topped up before the packet, not found
        // one byte short inside it.
        RleStream s;
        s.bytesPerPixel = 4;
        s.fillTo(refill - 512);
        s.raw(128);
        cases.push_back(
            {"LargestPacketOneByteBeyondTheBuffer", s, s.bytes.size(), s.pixelCount(), nullptr});
    }
    {
        // The packet that overflows the image comes with the refill.
        RleStream s;
        s.fillTo(refill);
        s.run(3);
        cases.push_back({"OverflowRightAfterTheRefill", s, s.bytes.size(), s.pixelCount() - 1,
                         "ERROR: Too many pixels read"});
    }
    return cases;
}

void PrintTo(const RefillCase& c, std::ostream* out) {
    *out << c.name;
}

class TgaBufferRefill : public ::testing::TestWithParam<RefillCase> {};

TEST_P(TgaBufferRefill, ReportsTheSameReasonAsAnywhereElse) {
    const RefillCase& c = GetParam();
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("lumora-refill-" + std::to_string(::getpid()) + ".tga");
    const Bytes file = tgaFile(c.stream, c.fileBytes, c.imagePixels);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));

    std::vector<std::string>& alerts = readertest::readerAlerts();
    alerts.clear();
    AtlasImage image;
    const bool loaded = loadAtlasTga(image, path.c_str());
    std::filesystem::remove(path);

    if (c.failure == nullptr) {
        ASSERT_TRUE(loaded) << (alerts.empty() ? "" : alerts.front());
        EXPECT_TRUE(alerts.empty());
        ASSERT_NE(image.pixels, nullptr);
        const Bytes pixels(image.pixels, image.pixels + c.stream.texels.size());
        EXPECT_EQ(pixels, c.stream.texels);
        std::free(image.pixels);
    } else {
        EXPECT_FALSE(loaded);
        EXPECT_EQ(alerts, std::vector<std::string>{c.failure});
        EXPECT_EQ(image.pixels, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Hardening, TgaBufferRefill, ::testing::ValuesIn(refillCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
