// The atlas reader against the plain decoder (fuzz/tga_oracle.h) on a bounded set: every seed of
// the fuzz corpus, each of its truncations and a few hundred mutations of it, and large random
// packet streams that cross the reader's buffer and end in every way a stream can. Result,
// alerts, record fields and pixels must all be equal, and no file may stay open.
#include "fuzz/tga_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Small, fast and the same on every machine.
struct Random {
    uint64_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state >> 16);
    }
    uint32_t below(uint32_t bound) { return next() % bound; }
    uint8_t byte() { return static_cast<uint8_t>(next()); }
};

::testing::AssertionResult matchesPlainDecoder(const Bytes& file) {
    const std::string difference = tgaoracle::compareWithPlainDecoder(file.data(), file.size());
    if (difference.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << difference;
}

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> seedNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(LUMORA_FUZZ_CORPUS)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Values that sit on the reader's decisions: zero sizes, depths, packet kinds and their bounds.
constexpr uint8_t telling[] = {0, 1, 2, 10, 24, 32, 127, 128, 129, 255};

Bytes mutate(Bytes file, Random& random) {
    const uint32_t edits = 1 + random.below(4);
    for (uint32_t e = 0; e < edits; ++e) {
        const size_t at = file.empty() ? 0 : random.below(static_cast<uint32_t>(file.size()));
        switch (random.below(6)) {
        case 0:
            if (!file.empty()) {
                file[at] = random.byte();
            }
            break;
        case 1:
            if (!file.empty()) {
                file[at] = telling[random.below(std::size(telling))];
            }
            break;
        case 2: // a header field: sizes, depth or descriptor
            if (file.size() >= 18) {
                file[12 + random.below(6)] = telling[random.below(std::size(telling))];
            }
            break;
        case 3:
            file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), random.byte());
            break;
        case 4:
            file.erase(file.begin() + static_cast<std::ptrdiff_t>(at),
                       file.begin() + static_cast<std::ptrdiff_t>(
                                          std::min(file.size(), at + 1 + random.below(8))));
            break;
        default: // a piece repeated, as packets often are
            if (!file.empty()) {
                const size_t length = std::min<size_t>(file.size() - at, 1 + random.below(64));
                const Bytes piece(file.begin() + static_cast<std::ptrdiff_t>(at),
                                  file.begin() + static_cast<std::ptrdiff_t>(at + length));
                file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(),
                            piece.end());
            }
            break;
        }
    }
    return file;
}

Bytes header(uint8_t type, uint32_t width, uint32_t height, uint8_t bits) {
    return {0,
            0,
            type,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            static_cast<uint8_t>(width),
            static_cast<uint8_t>(width >> 8),
            static_cast<uint8_t>(height),
            static_cast<uint8_t>(height >> 8),
            bits,
            0x20};
}

// A type-10 file of random packets for width x height pixels, mostly runs and short raw packets
// as artwork compresses; the stream ends exactly on the last pixel.
Bytes randomRleFile(Random& random, uint32_t width, uint32_t height, uint8_t bits) {
    Bytes file = header(10, width, height, bits);
    const uint32_t bytesPerPixel = bits / 8u;
    uint64_t left = uint64_t{width} * height;
    while (left > 0) {
        const uint32_t wanted = random.below(4) == 0 ? 1 + random.below(128) : 1 + random.below(6);
        const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(wanted, left));
        const bool run = random.below(3) != 0;
        file.push_back(static_cast<uint8_t>(run ? 127 + count : count - 1));
        for (uint32_t k = 0; k < (run ? 1 : count) * bytesPerPixel; ++k) {
            file.push_back(random.byte());
        }
        left -= count;
    }
    return file;
}

class SeedFile : public ::testing::TestWithParam<std::string> {};

TEST_P(SeedFile, MatchesThePlainDecoderWholeTruncatedAndMutated) {
    const Bytes seed = readFile(std::filesystem::path(LUMORA_FUZZ_CORPUS) / GetParam());
    ASSERT_TRUE(matchesPlainDecoder(seed));
    // Every truncation of a small seed; of a large one every length near its start and end and a
    // spread between, which still cuts every kind of packet at every byte.
    const bool large = seed.size() > 8192;
    const size_t every = large ? 251 : 1;
    for (size_t length = 0; length < seed.size(); ++length) {
        if (length < 1024 || seed.size() - length < 1024 || length % every == 0) {
            ASSERT_TRUE(matchesPlainDecoder(Bytes(seed.begin(), seed.begin() + length)))
                << "cut to " << length << " bytes";
        }
    }
    Random random{0x9E3779B97F4A7C15u ^ seed.size()};
    for (int m = 0; m < (large ? 60 : 300); ++m) {
        const Bytes mutant = mutate(seed, random);
        ASSERT_TRUE(matchesPlainDecoder(mutant)) << "mutation " << m;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, SeedFile, ::testing::ValuesIn(seedNames()), [](const auto& info) {
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

struct StreamShape {
    const char* name;
    uint32_t width;
    uint32_t height;
    uint8_t bits;
};

// Streams of several times the reader's 64 KiB buffer, so packets straddle every refill.
constexpr StreamShape streamShapes[] = {
    {"Wide24", 1021, 97, 24},   {"Wide32", 1021, 97, 32}, {"Tall24", 3, 9001, 24},
    {"Square32", 389, 389, 32}, {"Row24", 65535, 1, 24},
};

class RandomStream : public ::testing::TestWithParam<StreamShape> {};

TEST_P(RandomStream, MatchesThePlainDecoderHowEverItEnds) {
    const StreamShape shape = GetParam();
    Random random{0x2545F4914F6CDD1Du ^ shape.width ^ (uint64_t{shape.height} << 20)};
    for (int stream = 0; stream < 6; ++stream) {
        const Bytes file = randomRleFile(random, shape.width, shape.height, shape.bits);
        ASSERT_TRUE(matchesPlainDecoder(file)) << "stream " << stream << " whole";
        // Ends inside the stream, cut at random bytes.
        for (int cut = 0; cut < 40; ++cut) {
            const size_t length = 18 + random.below(static_cast<uint32_t>(file.size() - 18));
            ASSERT_TRUE(matchesPlainDecoder(Bytes(file.begin(), file.begin() + length)))
                << "stream " << stream << " cut to " << length;
        }
        // Ends past the last pixel: trailing bytes, or packets that store too many.
        for (int extra = 0; extra < 20; ++extra) {
            Bytes longer = file;
            for (uint32_t k = 1 + random.below(600); k > 0; --k) {
                longer.push_back(random.byte());
            }
            ASSERT_TRUE(matchesPlainDecoder(longer)) << "stream " << stream << " extended";
            // The same bytes one pixel short of the image: the last packet overshoots.
            Bytes overshooting = longer;
            const uint32_t height = shape.height > 1 ? shape.height - 1 : shape.height;
            const uint32_t width = shape.height > 1 ? shape.width : shape.width - 1;
            overshooting[12] = static_cast<uint8_t>(width);
            overshooting[13] = static_cast<uint8_t>(width >> 8);
            overshooting[14] = static_cast<uint8_t>(height);
            overshooting[15] = static_cast<uint8_t>(height >> 8);
            ASSERT_TRUE(matchesPlainDecoder(overshooting)) << "stream " << stream << " overshot";
        }
        // The same pixels stored uncompressed, whole and a byte short.
        Bytes uncompressed = header(2, shape.width, shape.height, shape.bits);
        const size_t imageSize = size_t{shape.width} * shape.height * (shape.bits / 8u);
        for (size_t k = 0; k < imageSize + random.below(40); ++k) {
            uncompressed.push_back(random.byte());
        }
        ASSERT_TRUE(matchesPlainDecoder(uncompressed)) << "stream " << stream << " type 2";
        uncompressed.resize(18 + imageSize - 1);
        ASSERT_TRUE(matchesPlainDecoder(uncompressed)) << "stream " << stream << " type 2 short";
    }
}

// The largest packets (128 raw pixels of 4 bytes, 513 bytes) placed at every offset against the
// reader's 64 KiB buffer: a prefix of j one-pixel runs (5 bytes each) shifts them by 5j, which
// passes every remainder of 513.
TEST(LargestPackets, MatchThePlainDecoderAtEveryOffsetAgainstTheBuffer) {
    Random random{0x51ED2701u};
    constexpr uint32_t width = 128;
    constexpr uint32_t packets = 140; // 71820 bytes of them: past the first refill
    for (uint32_t shift = 0; shift < 513; ++shift) {
        Bytes file = header(10, width, shift + packets, 32);
        for (uint32_t j = 0; j < shift * width; j += width) {
            file.push_back(127 + width); // a run of one row
            for (int k = 0; k < 4; ++k) {
                file.push_back(random.byte());
            }
        }
        for (uint32_t p = 0; p < packets; ++p) {
            file.push_back(127); // 128 raw pixels
            for (uint32_t k = 0; k < 4 * width; ++k) {
                file.push_back(random.byte());
            }
        }
        ASSERT_TRUE(matchesPlainDecoder(file)) << "shifted by " << shift << " runs";
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, RandomStream, ::testing::ValuesIn(streamShapes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
