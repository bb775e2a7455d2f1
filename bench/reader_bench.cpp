// The atlas reader against stb_image and against two floors, on the same files in the same run,
// round by round: the shipped atlas (and a copy of it that stores its top row first) and four
// 4096 x 4096 images made here, type 2 and type 10 at 24 and 32 bits, all read from the page
// cache. The floors: reading the file into a fresh buffer (what an uncompressed read cannot
// beat) and writing every byte of a fresh buffer of the image's size (what no decoder can beat).
// Each is measured cold (fresh buffers, first-touch page faults, as at start-up) and warm
// (buffers reused). usage: reader_bench [ROUNDS]
#include "bench/interleaved_rounds.h"
#include "bench/scratch_folder.h"
#include "plugin/atlas/atlas_image.h"
#include "plugin/atlas/tga_pixels.h"
#include "plugin/base/alert.h"
#include "tests/support/tga_files.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A failed load is reported by the run that made it.
void showAlert(const char* text, const char* caption) {
    std::fprintf(stderr, "reader_bench: %s: %s\n", caption, text);
}

namespace {

constexpr int side = 4096;

struct BenchFile {
    std::string name;
    std::string path;
    bool compressed;
    uint64_t imageSize; // bytes of decoded pixels
};

// Flat areas with soft edges and fine detail, roughly as instrument artwork compresses: blocks of
// one colour, a gradient band and a noisy stripe every 16 rows.
std::vector<uint8_t> makePicture(int bpp) {
    std::vector<uint8_t> bgra(size_t{side} * side * bpp);
    uint32_t noise = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            uint8_t* p = &bgra[(size_t{static_cast<size_t>(y)} * side + x) * bpp];
            const int block = (x / 96) * 7 + (y / 80) * 13;
            p[0] = static_cast<uint8_t>(block * 29);
            p[1] = static_cast<uint8_t>(block * 53);
            p[2] = static_cast<uint8_t>(block * 71);
            if ((y & 15) == 0 || (x % 96) < 4) {
                noise = noise * 1103515245u + 12345u;
                p[0] = static_cast<uint8_t>(noise >> 24);
                p[1] = static_cast<uint8_t>(x + y);
            }
            if (bpp == 4) {
                p[3] = static_cast<uint8_t>((x / 96) % 3 == 0 ? 0 : 255);
            }
        }
    }
    return bgra;
}

// A side x side file: the 18-byte header, then the stored body as given.
void writeTga(const std::string& path, int type, int bits, const std::vector<uint8_t>& body) {
    const int descriptor = 0x20 | (bits == 32 ? 8 : 0); // top row first
    const hosttest::Bytes header = hosttest::tgaHeader(type, side, side, bits, descriptor);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header.data()),
              static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(body.data()),
              static_cast<std::streamsize>(body.size()));
}

// The shipped atlas stores its bottom row first, which stb_image flips and we do not; a copy
// whose descriptor says top row first lets both do the same work, and is the one compared.
void addShippedAtlas(const std::filesystem::path& folder, std::vector<BenchFile>& files) {
    std::ifstream in(LUMORA_ATLAS_PATH, std::ios::binary);
    std::vector<uint8_t> atlas{std::istreambuf_iterator<char>(in), {}};
    if (atlas.size() < 18) {
        std::fprintf(stderr, "reader_bench: no shipped atlas at %s (build the art target)\n",
                     LUMORA_ATLAS_PATH);
        return;
    }
    const uint64_t imageSize =
        uint64_t{atlas[12] + 256u * atlas[13]} * (atlas[14] + 256u * atlas[15]) * (atlas[16] / 8);
    files.push_back({"atlas_bottom_first", LUMORA_ATLAS_PATH, atlas[2] == 10, imageSize});
    atlas[17] |= 0x20;
    const std::string copy = (folder / "atlas_top_first.tga").string();
    std::ofstream(copy, std::ios::binary)
        .write(reinterpret_cast<const char*>(atlas.data()),
               static_cast<std::streamsize>(atlas.size()));
    files.push_back({"atlas_top_first", copy, atlas[2] == 10, imageSize});
}

std::vector<BenchFile> makeFiles(const std::filesystem::path& folder) {
    std::vector<BenchFile> files;
    addShippedAtlas(folder, files);
    for (const int bits : {24, 32}) {
        const std::vector<uint8_t> picture = makePicture(bits / 8);
        const std::string stem = (folder / ("made_" + std::to_string(bits))).string();
        writeTga(stem + "_type2.tga", 2, bits, picture);
        writeTga(stem + "_type10.tga", 10, bits, hosttest::rleBody(picture, bits / 8));
        const uint64_t imageSize = uint64_t{side} * side * (bits / 8);
        files.push_back(
            {"type2_" + std::to_string(bits) + "bit", stem + "_type2.tga", false, imageSize});
        files.push_back(
            {"type10_" + std::to_string(bits) + "bit", stem + "_type10.tga", true, imageSize});
    }
    return files;
}

// ---- the contenders, each one load of a file -------------------------------------------------

void loadOurs(const BenchFile& file) {
    AtlasImage image;
    if (!loadAtlasTga(image, file.path.c_str())) {
        std::fprintf(stderr, "reader_bench: loadAtlasTga failed on %s\n", file.path.c_str());
        std::exit(1);
    }
    benchmark::DoNotOptimize(image.pixels);
    std::free(image.pixels);
}

void loadStb(const BenchFile& file) {
    int width = 0;
    int height = 0;
    int components = 0;
    stbi_uc* pixels = stbi_load(file.path.c_str(), &width, &height, &components, 0);
    if (pixels == nullptr) {
        std::fprintf(stderr, "reader_bench: stb_image: %s\n", stbi_failure_reason());
        std::exit(1);
    }
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
}

// The floor of an uncompressed read: the header, then the rest of the file in one request into a
// fresh buffer, advised as ours is. (Read whole in one request, the file lands 16 bytes past a
// page start while the page cache holds it page-aligned, a placement this machine copies at a
// third of the speed: that floor would flatter us.)
void readIntoFreshBuffer(const BenchFile& file) {
    std::FILE* in = std::fopen(file.path.c_str(), "rb");
    unsigned char header[18];
    const size_t size = std::filesystem::file_size(file.path) - sizeof header;
    auto* bytes = static_cast<unsigned char*>(std::malloc(size));
    if (in == nullptr || bytes == nullptr || std::fread(header, 1, sizeof header, in) != 18) {
        std::fprintf(stderr, "reader_bench: cannot read %s\n", file.path.c_str());
        std::exit(1);
    }
    adviseHugePages(bytes, size);
    if (std::fread(bytes, 1, size, in) != size) {
        std::fprintf(stderr, "reader_bench: cannot read %s\n", file.path.c_str());
        std::exit(1);
    }
    std::fclose(in);
    benchmark::DoNotOptimize(bytes);
    std::free(bytes);
}

// The floor of any decoder: writing every byte of a fresh output buffer of the image's size.
void touchFreshBuffer(const BenchFile& file) {
    const size_t size = static_cast<size_t>(file.imageSize);
    auto* bytes = static_cast<unsigned char*>(std::malloc(size));
    if (bytes == nullptr) {
        std::exit(1);
    }
    adviseHugePages(bytes, size);
    std::memset(bytes, 0, size);
    benchmark::DoNotOptimize(bytes);
    benchmark::ClobberMemory();
    std::free(bytes);
}

// ---- the runs -------------------------------------------------------------------------------

// Cold: every buffer of 64 KiB or more is a fresh mapping, faulted in page by page as at start-up.
// Warm: nothing is mapped or given back, so each load reuses pages the previous one faulted in.
void setAllocatorMode(bool cold) {
    if (cold) {
        mallopt(M_MMAP_MAX, 65536);
        mallopt(M_MMAP_THRESHOLD, 64 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    } else {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, INT_MAX);
    }
}

void measureFile(const BenchFile& file, bool cold, int rounds) {
    const std::vector<benchsupport::Timed> timed = benchsupport::timeInterleaved(
        {
            {"ours", [&file] { loadOurs(file); }},
            {"stb_image", [&file] { loadStb(file); }},
            {"read floor", [&file] { readIntoFreshBuffer(file); }},
            {"touch floor", [&file] { touchFreshBuffer(file); }},
        },
        rounds, 1);
    const double ours = timed[0].medianSeconds;
    std::printf("%-5s %-19s %8.2f %9.2f %8.2f %8.2f   %6.2f %8.2f %8.2f\n", cold ? "cold" : "warm",
                file.name.c_str(), ours * 1e3, timed[1].medianSeconds * 1e3,
                timed[2].medianSeconds * 1e3, timed[3].medianSeconds * 1e3,
                ours / timed[1].medianSeconds, ours / timed[2].medianSeconds,
                ours / timed[3].medianSeconds);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: reader_bench [ROUNDS]\n");
        return 2;
    }
    const std::filesystem::path folder = benchsupport::makeScratchFolder("reader");
    const std::vector<BenchFile> files = makeFiles(folder);
    std::printf("median of %d interleaved rounds, ms per load; targets: ours / stb_image <= 0.3 "
                "(atlas: the top-first copy), type 2 ours / read floor <= 1.5, type 10 ours / "
                "touch floor <= 2\n\n",
                rounds);
    std::printf("%-5s %-19s %8s %9s %8s %8s   %6s %8s %8s\n", "", "file", "ours", "stb_image",
                "read", "touch", "/stb", "/read", "/touch");
    for (const bool cold : {true, false}) {
        setAllocatorMode(cold);
        for (const BenchFile& file : files) {
            measureFile(file, cold, rounds);
        }
    }
    return 0;
}
