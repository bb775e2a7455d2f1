// The atlas reader on files written to a temporary folder: every failure with its exact alert,
// the accepted layouts decoded byte for byte, and files written by ImageMagick decoded to the
// pixels ImageMagick itself reads back.
#include "plugin/atlas/atlas_image.h"
#include "tests/support/reader_alerts.h"
#include "tests/support/required_tool.h"
#include "tests/support/tga_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using hosttest::tgaHeader;

Bytes withByte(Bytes bytes, size_t at, uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

Bytes truncated(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumora-tga-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary folder";
        }
        return std::filesystem::path(pattern);
    }();
    return folder;
}

std::filesystem::path writeFile(const std::string& name, const Bytes& bytes) {
    const std::filesystem::path path = scratchFolder() / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

struct LoadResult {
    bool ok = false;
    AtlasImage image;
    Bytes pixels; // the decoded image, copied out before the pixel memory is released
    std::vector<std::string> alerts; // "caption: text"
    bool fileClosed = false;         // no descriptor left open by the load
};

// The descriptor the next open takes: the lowest one free.
int lowestFreeDescriptor() {
    const int descriptor = open("/dev/null", O_RDONLY);
    close(descriptor);
    return descriptor;
}

LoadResult load(const std::filesystem::path& path) {
    readertest::readerAlerts().clear();
    LoadResult result;
    const int freeBefore = lowestFreeDescriptor();
    result.ok = loadAtlasTga(result.image, path.c_str());
    result.fileClosed = lowestFreeDescriptor() == freeBefore;
    result.alerts = readertest::readerAlerts();
    if (result.image.pixels != nullptr) {
        const size_t size =
            size_t{result.image.bitsPerPixel / 8} * result.image.width * result.image.height;
        result.pixels.assign(result.image.pixels, result.image.pixels + size);
        std::free(result.image.pixels);
    }
    return result;
}

class TgaReaderEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(scratchFolder(), ignored);
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new TgaReaderEnvironment);

// ---- Failures: one alert with the reason's text and caption, no pixel memory left behind.

struct FailureCase {
    const char* name;
    std::optional<Bytes> file; // no file at all when empty
    const char* text;
    const char* caption;
};

FailureCase failure(const char* name, std::optional<Bytes> file, const char* text,
                    const char* caption) {
    return {name, std::move(file), text, caption};
}

const Bytes type2Header = tgaHeader(2, 3, 2, 24);
const Bytes type10Header = tgaHeader(10, 2, 2, 24);

const FailureCase failureCases[] = {
    failure("MissingFile", std::nullopt, "Could not open texture file", "ERROR"),
    failure("ShortFileHeader", Bytes{0, 0, 2, 0, 0, 0, 0}, "Could not read file header", "ERROR"),
    failure("ImageIdField", withByte(type2Header, 0, 1), "TGA file be type 2 or type 10 ",
            "Invalid Image"),
    failure("ColourMapType", withByte(type2Header, 1, 1), "TGA file be type 2 or type 10 ",
            "Invalid Image"),
    failure("ColourMapSpecification", withByte(type2Header, 5, 8), "TGA file be type 2 or type 10 ",
            "Invalid Image"),
    failure("XOrigin", withByte(type2Header, 8, 1), "TGA file be type 2 or type 10 ",
            "Invalid Image"),
    failure("YOrigin", withByte(type2Header, 11, 1), "TGA file be type 2 or type 10 ",
            "Invalid Image"),
    failure("Type1", tgaHeader(1, 3, 2, 24), "TGA file be type 2 or type 10 ", "Invalid Image"),
    failure("Type3", tgaHeader(3, 3, 2, 24), "TGA file be type 2 or type 10 ", "Invalid Image"),
    failure("Type9", tgaHeader(9, 3, 2, 24), "TGA file be type 2 or type 10 ", "Invalid Image"),
    failure("Type11", tgaHeader(11, 3, 2, 24), "TGA file be type 2 or type 10 ", "Invalid Image"),
    failure("Type2ShortInfoHeader", truncated(type2Header, 17), "Could not read info header",
            "ERROR"),
    failure("Type10ShortInfoHeader", truncated(type10Header, 14), "Could not read info header",
            "ERROR"),
    failure("Type2ZeroWidth", tgaHeader(2, 0, 2, 24), "Invalid texture information", "ERROR"),
    failure("Type10ZeroHeight", tgaHeader(10, 2, 0, 32), "Invalid texture information", "ERROR"),
    failure("Type2Bits16", tgaHeader(2, 2, 2, 16) + Bytes(8, 0), "Invalid texture information",
            "ERROR"),
    failure("Type10Bits16", tgaHeader(10, 2, 2, 16) + Bytes{0x83, 0, 0},
            "Invalid texture information", "ERROR"),
    failure("Type2Bits8", tgaHeader(2, 2, 2, 8) + Bytes(4, 0), "Invalid texture information",
            "ERROR"),
    // Only 24 and 32 are depths: not the ones between them, nor 0 or above.
    failure("Type2Bits25", tgaHeader(2, 1, 1, 25) + Bytes(4, 0), "Invalid texture information",
            "ERROR"),
    failure("Type10Bits31", tgaHeader(10, 1, 1, 31) + Bytes{0x80, 0, 0, 0, 0},
            "Invalid texture information", "ERROR"),
    failure("Type2Bits0", tgaHeader(2, 1, 1, 0), "Invalid texture information", "ERROR"),
    failure("Type10Bits33", tgaHeader(10, 1, 1, 33) + Bytes{0x80, 0, 0, 0, 0},
            "Invalid texture information", "ERROR"),
    failure("Type2Bits255", tgaHeader(2, 1, 1, 255) + Bytes(32, 0), "Invalid texture information",
            "ERROR"),
    failure("Type2OneByteShort", type2Header + Bytes(17, 7), "Could not read image data", "ERROR"),
    failure("Type2NoPixels", tgaHeader(2, 1, 1, 32), "Could not read image data", "ERROR"),
    failure("RleNoPackets", type10Header, "Could not read RLE header", "ERROR"),
    failure("RleEndsBetweenPackets", type10Header + Bytes{0x81, 1, 2, 3},
            "Could not read RLE header", "ERROR"),
    failure("RleRawPixelIncomplete", type10Header + Bytes{0x01, 1, 2, 3, 4, 5},
            "Could not read image data", "ERROR"),
    // A raw pixel is read before the count is tested: a short one reports the short read.
    failure("RleRawPixelIncompleteAfterLastPixel",
            tgaHeader(10, 1, 1, 24) + Bytes{0x01, 1, 2, 3, 4}, "Could not read image data",
            "ERROR"),
    failure("RleRunPixelIncomplete", tgaHeader(10, 2, 2, 32) + Bytes{0x83, 1, 2, 3},
            "Could not read from file", "ERROR"),
    failure("RleRunWithoutPixel", type10Header + Bytes{0x80}, "Could not read from file", "ERROR"),
    // A run's pixel is read before its count is tested: a run past the last pixel whose pixel
    // is short reports the short read.
    failure("RleRunPixelIncompletePastTheLastPixel", tgaHeader(10, 1, 1, 24) + Bytes{0x81, 1, 2},
            "Could not read from file", "ERROR"),
    failure("RleRawPacketOverflows",
            tgaHeader(10, 2, 1, 24) + Bytes{0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9},
            "Too many pixels read", "ERROR"),
    failure("RleRunPacketOverflows", type10Header + Bytes{0x81, 1, 2, 3, 0x82, 4, 5, 6},
            "Too many pixels read", "ERROR"),
    failure("RleLongRunOverflows", tgaHeader(10, 1, 1, 32) + Bytes{0xff, 1, 2, 3, 4},
            "Too many pixels read", "ERROR"),
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class TgaReaderFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TgaReaderFailure, ShowsOneAlertAndKeepsNoPixels) {
    const FailureCase& c = GetParam();
    const std::filesystem::path path =
        c.file ? writeFile(std::string(c.name) + ".tga", *c.file) : scratchFolder() / "absent.tga";
    const LoadResult result = load(path);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.image.pixels, nullptr);
    EXPECT_TRUE(result.fileClosed);
    ASSERT_EQ(result.alerts.size(), 1u);
    EXPECT_EQ(result.alerts[0], std::string(c.caption) + ": " + c.text);
}

INSTANTIATE_TEST_SUITE_P(EveryReason, TgaReaderFailure, ::testing::ValuesIn(failureCases),
                         [](const auto& info) { return std::string(info.param.name); });

#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(LUMORA_ADDRESS_SANITIZER)
// The sanitizer's allocator refuses the huge image instead of aborting.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=4096";
}
#endif

// Holds the address space to 8 GiB while it lives, so that an allocation of the largest image
// fails however much memory the machine has. Under the address sanitizer its options do that.
class AddressSpaceLimit {
public:
    AddressSpaceLimit() {
#if !defined(LUMORA_ADDRESS_SANITIZER)
        getrlimit(RLIMIT_AS, &saved_);
        rlimit limit = saved_;
        const rlim_t eightGiB = rlim_t{8} << 30;
        if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > eightGiB) {
            limit.rlim_cur = eightGiB;
        }
        setrlimit(RLIMIT_AS, &limit);
#endif
    }
    ~AddressSpaceLimit() {
#if !defined(LUMORA_ADDRESS_SANITIZER)
        setrlimit(RLIMIT_AS, &saved_);
#endif
    }

private:
    [[maybe_unused]] rlimit saved_{};
};

TEST(TgaReaderAllocation, TheLargestImageThatCannotBeAllocatedIsReportedAsSuch) {
    // 4 x 65535 x 65535 bytes, more than 32 bits can count.
    for (const uint8_t type : {uint8_t{2}, uint8_t{10}}) {
        SCOPED_TRACE(type);
        const auto path = writeFile("huge.tga", tgaHeader(type, 65535, 65535, 32));
        LoadResult result;
        {
            AddressSpaceLimit limit;
            result = load(path);
        }
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.image.pixels, nullptr);
        EXPECT_EQ(result.image.width, 65535u);
        EXPECT_EQ(result.image.height, 65535u);
        ASSERT_EQ(result.alerts.size(), 1u);
        EXPECT_EQ(result.alerts[0], "ERROR: Could not allocate memory for image");
    }
}

// ---- Accepted files: rows in file order, blue and red exchanged, alpha kept.

struct DecodeCase {
    const char* name;
    Bytes file;
    uint32_t width;
    uint32_t height;
    uint32_t bitsPerPixel;
    uint32_t pixelFormat;
    Bytes pixels;
};

DecodeCase decoded(const char* name, Bytes file, uint32_t width, uint32_t height,
                   uint32_t bitsPerPixel, uint32_t pixelFormat, Bytes pixels) {
    return {name, std::move(file), width, height, bitsPerPixel, pixelFormat, std::move(pixels)};
}

const Bytes tgaFooter = {0,   0,   0,   0,   0,   0,   0,   0,   'T', 'R', 'U', 'E', 'V',
                         'I', 'S', 'I', 'O', 'N', '-', 'X', 'F', 'I', 'L', 'E', '.', 0};

// Three pixels a row: 9 bytes, not a multiple of 4.
const Bytes bgr3x2 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
const Bytes rgb3x2 = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 18, 17, 16};
// The run header 0x83 stands for four pixels of the stored 0x10 0x20 0x30.
const Bytes runOfFour = {0x30, 0x20, 0x10, 0x30, 0x20, 0x10, 0x30, 0x20, 0x10, 0x30, 0x20, 0x10};

const DecodeCase decodeCases[] = {
    decoded("Type2Bits24", tgaHeader(2, 3, 2, 24) + bgr3x2, 3, 2, 24, 0x1907, rgb3x2),
    decoded("Type2Bits32KeepsAlpha", tgaHeader(2, 2, 1, 32) + Bytes{1, 2, 3, 0x40, 4, 5, 6, 0xff},
            2, 1, 32, 0x1908, Bytes{3, 2, 1, 0x40, 6, 5, 4, 0xff}),
    decoded("Type2TrailingBytes", tgaHeader(2, 3, 2, 24) + bgr3x2 + tgaFooter, 3, 2, 24, 0x1907,
            rgb3x2),
    // The descriptor is ignored: a top-left-origin file keeps its stored row order.
    decoded("Type2TopLeftOrigin", tgaHeader(2, 3, 2, 24, 0x20) + bgr3x2, 3, 2, 24, 0x1907, rgb3x2),
    decoded("Type10RunOfFour", tgaHeader(10, 2, 2, 24) + Bytes{0x83, 0x10, 0x20, 0x30}, 2, 2, 24,
            0x1907, runOfFour),
    // A raw packet of four runs over the end of the first row, a run of two ends the image.
    decoded("Type10PacketsAcrossRowEnds",
            tgaHeader(10, 3, 2, 32) +
                Bytes{0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16} +
                Bytes{0x81, 20, 21, 22, 23},
            3, 2, 32, 0x1908, Bytes{3,  2,  1,  4,  7,  6,  5,  8,  11, 10, 9,  12,
                                    15, 14, 13, 16, 22, 21, 20, 23, 22, 21, 20, 23}),
    decoded("Type10RunAcrossRowEnd",
            tgaHeader(10, 3, 2, 24) + Bytes{0x00, 1, 2, 3} + Bytes{0x83, 4, 5, 6} +
                Bytes{0x00, 7, 8, 9},
            3, 2, 24, 0x1907, Bytes{3, 2, 1, 6, 5, 4, 6, 5, 4, 6, 5, 4, 6, 5, 4, 9, 8, 7}),
    decoded("Type10TrailingBytes",
            tgaHeader(10, 2, 2, 24) + Bytes{0x83, 0x10, 0x20, 0x30} + tgaFooter, 2, 2, 24, 0x1907,
            runOfFour),
    decoded("Type10TopLeftOrigin",
            tgaHeader(10, 1, 2, 32, 0x28) + Bytes{0x01, 1, 2, 3, 4, 5, 6, 7, 8}, 1, 2, 32, 0x1908,
            Bytes{3, 2, 1, 4, 7, 6, 5, 8}),
    // Larger than the pieces the exchange works through, so pixels lie on both sides of each
    // piece's edge (270,000 and 360,000 bytes).
    decoded("Type2Bits24Large", tgaHeader(2, 300, 300, 24) + hosttest::patternPixels(300, 300, 3),
            300, 300, 24, 0x1907, hosttest::swapRedBlue(hosttest::patternPixels(300, 300, 3), 3)),
    decoded("Type2Bits32Large", tgaHeader(2, 300, 300, 32) + hosttest::patternPixels(300, 300, 4),
            300, 300, 32, 0x1908, hosttest::swapRedBlue(hosttest::patternPixels(300, 300, 4), 4)),
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

class TgaReaderDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(TgaReaderDecode, GivesTheStoredPixelsInTextureOrder) {
    const DecodeCase& c = GetParam();
    const LoadResult result = load(writeFile(std::string(c.name) + ".tga", c.file));
    ASSERT_TRUE(result.ok) << (result.alerts.empty() ? "" : result.alerts[0]);
    EXPECT_TRUE(result.alerts.empty());
    EXPECT_EQ(result.image.width, c.width);
    EXPECT_EQ(result.image.height, c.height);
    EXPECT_EQ(result.image.bitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(result.image.pixelFormat, c.pixelFormat);
    EXPECT_EQ(result.pixels, c.pixels);
    EXPECT_TRUE(result.fileClosed);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TgaReaderDecode, ::testing::ValuesIn(decodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stream far longer than the reader's buffer, mixing runs and raw packets of every length, so
// packets and pixels straddle each refill of the buffer.
TEST(TgaReaderLongStream, DecodesAcrossBufferRefills) {
    for (const uint8_t bitsPerPixel : {uint8_t{24}, uint8_t{32}}) {
        SCOPED_TRACE(int{bitsPerPixel});
        const size_t bytesPerPixel = bitsPerPixel / 8;
        const uint16_t width = 509;
        const uint16_t height = 509;
        const size_t pixelCount = size_t{width} * height;
        Bytes body;
        Bytes expected;
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return static_cast<uint8_t>(seed >> 16);
        };
        for (size_t done = 0; done < pixelCount;) {
            const size_t length = std::min<size_t>(1 + next() % 128, pixelCount - done);
            const bool run = next() & 1;
            body.push_back(static_cast<uint8_t>((run ? 0x80 : 0x00) | (length - 1)));
            Bytes pixel(bytesPerPixel);
            for (size_t i = 0; i < length; ++i) {
                if (!run || i == 0) {
                    for (uint8_t& byte : pixel) {
                        byte = next();
                    }
                    body.insert(body.end(), pixel.begin(), pixel.end());
                }
                const Bytes texel = bytesPerPixel == 4
                                        ? Bytes{pixel[2], pixel[1], pixel[0], pixel[3]}
                                        : Bytes{pixel[2], pixel[1], pixel[0]};
                expected.insert(expected.end(), texel.begin(), texel.end());
            }
            done += length;
        }
        ASSERT_GT(body.size(), 4u * 64 * 1024);
        const LoadResult result =
            load(writeFile("long.tga", tgaHeader(10, width, height, bitsPerPixel) + body));
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.pixels, expected);
        EXPECT_TRUE(result.fileClosed);
    }
}

// ---- Files no code of ours wrote: ImageMagick makes them and says what they hold.

std::optional<std::string> runCapturingOutput(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string output;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        output.append(chunk, got);
    }
    if (pclose(pipe) != 0) {
        return std::nullopt;
    }
    return output;
}

// A stand-in named convert may come first on PATH; only a program that reports itself as
// ImageMagick is used.
const std::optional<std::string>& imageMagick() {
    static const std::optional<std::string> program = []() -> std::optional<std::string> {
        for (const char* candidate : {"magick", "/usr/bin/convert", "convert"}) {
            const auto version =
                runCapturingOutput(std::string(candidate) + " -version 2>/dev/null");
            if (version && version->find("Version: ImageMagick") != std::string::npos) {
                return std::string(candidate);
            }
        }
        return std::nullopt;
    }();
    return program;
}

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// ImageMagick's raw dump of a TGA, one row after another, top row first as it sees the picture.
std::optional<Bytes> imageMagickPixels(const std::filesystem::path& file, uint32_t bitsPerPixel) {
    const std::string format = bitsPerPixel == 32 ? "rgba:-" : "rgb:-";
    const auto output =
        runCapturingOutput(*imageMagick() + " " + quoted(file) + " -depth 8 " + format);
    if (!output) {
        return std::nullopt;
    }
    return Bytes(output->begin(), output->end());
}

// The reader keeps rows in the order the file stores them. ImageMagick may instead give its rows
// top first by the descriptor's origin, which for a bottom-left file is the reverse of file
// order. This asks it once, with a two-row bottom-left file whose first stored row is red.
bool imageMagickFlipsBottomLeftFiles() {
    static const bool flips = [] {
        const auto probe = writeFile("probe.tga", tgaHeader(2, 1, 2, 24, 0x00) +
                                                      Bytes{0x00, 0x00, 0xff, 0xff, 0x00, 0x00});
        const auto pixels = imageMagickPixels(probe, 24);
        EXPECT_TRUE(pixels && pixels->size() == 6u);
        return pixels && pixels->size() == 6u && (*pixels)[0] == 0x00 && (*pixels)[2] == 0xff;
    }();
    return flips;
}

Bytes inFileOrder(const Bytes& rows, uint32_t width, uint32_t height, uint32_t bytesPerPixel) {
    const size_t stride = size_t{width} * bytesPerPixel;
    Bytes flipped;
    for (uint32_t row = height; row-- > 0;) {
        flipped.insert(flipped.end(), rows.begin() + static_cast<std::ptrdiff_t>(row * stride),
                       rows.begin() + static_cast<std::ptrdiff_t>((row + 1) * stride));
    }
    return flipped;
}

struct ImageMagickCase {
    const char* name;
    const char* options; // how ImageMagick writes the file
    uint8_t imageType;
    uint32_t bitsPerPixel;
};

const ImageMagickCase imageMagickCases[] = {
    {"Type2Bits24", "-type TrueColor -compress None", 2, 24},
    {"Type2Bits32", "-type TrueColorAlpha -compress None", 2, 32},
    {"Type10Bits24", "-type TrueColor -compress RLE", 10, 24},
    {"Type10Bits32", "-type TrueColorAlpha -compress RLE", 10, 32},
    {"Type2Bits24TopLeft", "-type TrueColor -compress None -orient TopLeft", 2, 24},
    {"Type10Bits32TopLeft", "-type TrueColorAlpha -compress RLE -orient TopLeft", 10, 32},
};

void PrintTo(const ImageMagickCase& c, std::ostream* out) {
    *out << c.name;
}

class TgaReaderImageMagick : public ::testing::TestWithParam<ImageMagickCase> {};

TEST_P(TgaReaderImageMagick, DecodesWhatImageMagickReadsBack) {
    SKIP_OR_FAIL_WITHOUT_TOOL(imageMagick(), "ImageMagick (apt-get install imagemagick)");
    const ImageMagickCase& c = GetParam();
    // 61 pixels a row: a 24-bit row of 183 bytes. Flat gradient rows make runs, the
    // shapes' edges raw packets, and the second gradient varies the alpha.
    const auto file = scratchFolder() / (std::string("im-") + c.name + ".tga");
    const std::string make =
        *imageMagick() +
        " -size 61x23 gradient:navy-orange -fill white -draw 'rectangle 5,3 20,10'"
        " -fill 'rgb(0,200,40)' -draw 'circle 40,12 45,15'"
        " '(' -size 61x23 gradient:white-gray20 ')' -compose CopyOpacity -composite "
        "-strip " +
        c.options + " " + quoted(file) + " 2>&1";
    ASSERT_TRUE(runCapturingOutput(make)) << make;

    std::ifstream in(file, std::ios::binary);
    const Bytes written{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GE(written.size(), 18u);
    ASSERT_EQ(written[2], c.imageType);
    ASSERT_EQ(written[16], c.bitsPerPixel);

    const LoadResult result = load(file);
    ASSERT_TRUE(result.ok) << (result.alerts.empty() ? "" : result.alerts[0]);
    EXPECT_EQ(result.image.width, 61u);
    EXPECT_EQ(result.image.height, 23u);
    EXPECT_EQ(result.image.bitsPerPixel, c.bitsPerPixel);

    auto expected = imageMagickPixels(file, c.bitsPerPixel);
    ASSERT_TRUE(expected);
    const bool topLeft = (written[17] & 0x20) != 0;
    if (!topLeft && imageMagickFlipsBottomLeftFiles()) {
        *expected = inFileOrder(*expected, 61, 23, c.bitsPerPixel / 8);
    }
    EXPECT_EQ(result.pixels, *expected);
}

INSTANTIATE_TEST_SUITE_P(Files, TgaReaderImageMagick, ::testing::ValuesIn(imageMagickCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
