// The atlas reader on any bytes: loadAtlasTga reads each input as a file and its outcome is checked
// against an independent walk of the same bytes. A success must hold exactly the pixels the file
// stores (blue and red exchanged); a failure must show exactly one alert, with the text and caption
// the first fault in the file calls for, and leave no pixel memory behind. Anything else aborts,
// which the fuzzer and the replay tool report as a finding.
#include "atlas/atlas_image.h"
#include "shell/alert.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Large images are refused by the allocator rather than mapped: the reader then reports the
// allocation failure, which the oracle accepts for any header that reaches the allocation.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=1024";
}

namespace {

struct AlertLog {
    int count = 0;
    char text[128] = {};
    char caption[64] = {};
};

AlertLog alertLog;

struct Outcome {
    const char* text;    // null on success
    const char* caption; // "ERROR" or "Invalid Image"
    bool mayFailAllocation;
};

constexpr uint8_t type2Prefix[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t type10Prefix[12] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};

[[noreturn]] void reportFinding(const char* what) {
    std::fprintf(stderr, "tga fuzz: %s (alerts %d, last \"%s\" / \"%s\")\n", what, alertLog.count,
                 alertLog.text, alertLog.caption);
    std::abort();
}

Outcome failWith(const char* text, bool mayFailAllocation = true) {
    return {text, "ERROR", mayFailAllocation};
}

// The decoded pixel at index i must be the file's pixel with blue and red exchanged.
void checkPixel(const AtlasImage& image, uint64_t index, const uint8_t* stored, uint32_t bpp) {
    const uint8_t* got = image.pixels + index * bpp;
    if (got[0] != stored[2] || got[1] != stored[1] || got[2] != stored[0] ||
        (bpp == 4 && got[3] != stored[3])) {
        reportFinding("decoded pixel differs from the file");
    }
}

// What the reader must do with these bytes; with a decoded image, also checks every pixel of it.
Outcome walkFile(const uint8_t* data, size_t size, const AtlasImage* decoded) {
    if (size < 12) {
        return failWith("Could not read file header", false);
    }
    const bool type2 = std::memcmp(data, type2Prefix, 12) == 0;
    if (!type2 && std::memcmp(data, type10Prefix, 12) != 0) {
        return {"TGA file be type 2 or type 10 ", "Invalid Image", false};
    }
    if (size < 18) {
        return failWith("Could not read info header", false);
    }
    const uint32_t width = data[12] + 256u * data[13];
    const uint32_t height = data[14] + 256u * data[15];
    const uint32_t bits = data[16];
    if (width == 0 || height == 0 || (bits != 24 && bits != 32)) {
        return failWith("Invalid texture information", false);
    }
    const uint32_t bpp = bits / 8;
    const uint64_t pixelCount = uint64_t{width} * height;
    const uint8_t* body = data + 18;
    const size_t bodySize = size - 18;
    if (type2) {
        if (bodySize < pixelCount * bpp) {
            return failWith("Could not read image data");
        }
        for (uint64_t i = 0; decoded != nullptr && i < pixelCount; ++i) {
            checkPixel(*decoded, i, body + i * bpp, bpp);
        }
        return {nullptr, nullptr, true};
    }
    size_t at = 0;
    uint64_t stored = 0;
    while (stored < pixelCount) {
        if (at >= bodySize) {
            return failWith("Could not read RLE header");
        }
        const uint32_t header = body[at++];
        if (header < 128) {
            for (uint32_t k = 0; k <= header; ++k) {
                if (bodySize - at < bpp) {
                    return failWith("Could not read image data");
                }
                if (stored == pixelCount) {
                    return failWith("Too many pixels read");
                }
                if (decoded != nullptr) {
                    checkPixel(*decoded, stored, body + at, bpp);
                }
                at += bpp;
                ++stored;
            }
        } else {
            if (bodySize - at < bpp) {
                return failWith("Could not read from file");
            }
            for (uint32_t k = 0; k < header - 127; ++k) {
                if (stored == pixelCount) {
                    return failWith("Too many pixels read");
                }
                if (decoded != nullptr) {
                    checkPixel(*decoded, stored, body + at, bpp);
                }
                ++stored;
            }
            at += bpp;
        }
    }
    return {nullptr, nullptr, true};
}

// The reader takes a path: the input lives in one in-memory file, rewritten for each run and
// opened afresh by the reader through its /proc path.
struct MemoryFile {
    int fd = -1;
    char path[64] = {};
};

const MemoryFile& memoryFile() {
    static const MemoryFile file = [] {
        MemoryFile made;
        made.fd = memfd_create("tga-fuzz", 0);
        if (made.fd < 0) {
            reportFinding("memfd_create failed");
        }
        std::snprintf(made.path, sizeof made.path, "/proc/self/fd/%d", made.fd);
        return made;
    }();
    return file;
}

void writeMemoryFile(const uint8_t* data, size_t size) {
    const int fd = memoryFile().fd;
    if (ftruncate(fd, 0) != 0 || (size > 0 && pwrite(fd, data, size, 0) != ssize_t(size))) {
        reportFinding("could not write the in-memory file");
    }
}

} // namespace

void showAlert(const char* text, const char* caption) {
    ++alertLog.count;
    std::snprintf(alertLog.text, sizeof alertLog.text, "%s", text);
    std::snprintf(alertLog.caption, sizeof alertLog.caption, "%s", caption);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeMemoryFile(data, size);
    alertLog = AlertLog{};
    AtlasImage image;
    const bool loaded = loadAtlasTga(image, memoryFile().path);
    const Outcome expected = walkFile(data, size, nullptr);

    if (loaded) {
        if (expected.text != nullptr) {
            reportFinding("loaded a file that must fail");
        }
        if (alertLog.count != 0) {
            reportFinding("an alert on success");
        }
        if (image.pixels == nullptr || image.width != data[12] + 256u * data[13] ||
            image.height != data[14] + 256u * data[15] || image.bitsPerPixel != data[16] ||
            image.pixelFormat != (data[16] == 24 ? 0x1907u : 0x1908u)) {
            reportFinding("the record does not describe the file");
        }
        walkFile(data, size, &image);
        std::free(image.pixels);
        return 0;
    }
    if (alertLog.count != 1) {
        reportFinding("a failure must show exactly one alert");
    }
    if (image.pixels != nullptr) {
        reportFinding("pixel memory left in the record after a failure");
    }
    const bool allocationFailed =
        std::strcmp(alertLog.text, "Could not allocate memory for image") == 0;
    if (allocationFailed && expected.mayFailAllocation) {
        return 0;
    }
    if (expected.text == nullptr) {
        reportFinding("failed on a file that must load");
    }
    if (std::strcmp(alertLog.text, expected.text) != 0 ||
        std::strcmp(alertLog.caption, expected.caption) != 0) {
        std::fprintf(stderr, "tga fuzz: expected \"%s\" / \"%s\"\n", expected.text,
                     expected.caption);
        reportFinding("wrong failure reported");
    }
    return 0;
}
