// The atlas reader against stb_image on the same files in the same run: the shipped atlas (when
// the build has made it) and four 4096 x 4096 images made here, type 2 and type 10 at 24 and 32
// bits. Both read from the page cache. The made images store their top row first, so stb_image
// decodes without flipping: both readers do the same work. Prints ours / stb_image per file.
#include "atlas/atlas_image.h"
#include "bench/ratio_reporter.h"
#include "bench/scratch_folder.h"
#include "shell/alert.h"
#include "tests/support/tga_files.h"

#include <benchmark/benchmark.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A failed load is reported by the benchmark that made it.
void showAlert(const char* text, const char* caption) {
    std::fprintf(stderr, "reader_bench: %s: %s\n", caption, text);
}

namespace {

constexpr int side = 4096;

struct BenchFile {
    std::string name;
    std::string path;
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

std::vector<BenchFile> makeFiles(const std::filesystem::path& folder) {
    std::vector<BenchFile> files;
#ifdef LUMORA_ATLAS_PATH
    if (std::filesystem::exists(LUMORA_ATLAS_PATH)) {
        files.push_back({"shipped_atlas", LUMORA_ATLAS_PATH});
    } else {
        std::fprintf(stderr, "reader_bench: no shipped atlas at %s (build the art target)\n",
                     LUMORA_ATLAS_PATH);
    }
#endif
    for (const int bits : {24, 32}) {
        const std::vector<uint8_t> picture = makePicture(bits / 8);
        const std::string stem = (folder / ("made_" + std::to_string(bits))).string();
        writeTga(stem + "_type2.tga", 2, bits, picture);
        writeTga(stem + "_type10.tga", 10, bits, hosttest::rleBody(picture, bits / 8));
        files.push_back({"type2_" + std::to_string(bits) + "bit", stem + "_type2.tga"});
        files.push_back({"type10_" + std::to_string(bits) + "bit", stem + "_type10.tga"});
    }
    return files;
}

void benchOurs(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        AtlasImage image;
        if (!loadAtlasTga(image, path.c_str())) {
            state.SkipWithError("loadAtlasTga failed");
            break;
        }
        benchmark::DoNotOptimize(image.pixels);
        std::free(image.pixels);
    }
}

void benchStb(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        int w = 0;
        int h = 0;
        int n = 0;
        stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 0);
        if (pixels == nullptr) {
            state.SkipWithError(stbi_failure_reason());
            break;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::filesystem::path folder = benchsupport::makeScratchFolder("reader");
    const std::vector<BenchFile> files = makeFiles(folder);
    for (const BenchFile& file : files) {
        benchmark::RegisterBenchmark(("read/ours/" + file.name).c_str(), benchOurs, file.path)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("read/stb_image/" + file.name).c_str(), benchStb, file.path)
            ->Unit(benchmark::kMillisecond);
    }
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nours / stb_image (target <= 1.0):\n");
    for (const BenchFile& file : files) {
        const auto ours = reporter.seconds.find("read/ours/" + file.name);
        const auto stb = reporter.seconds.find("read/stb_image/" + file.name);
        if (ours != reporter.seconds.end() && stb != reporter.seconds.end()) {
            std::printf("  %-16s %.2f\n", file.name.c_str(), ours->second / stb->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
