// The plain decoder and the comparison (see tga_oracle.h).
#include "fuzz/tga_oracle.h"

#include "plugin/atlas/atlas_image.h"
#include "plugin/base/alert.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tgaoracle {

namespace {

// Alerts of the load in progress: showAlert at the end appends to it, and compareWithPlainDecoder
// empties it before each load, so a comparison never sees alerts from an earlier input.
std::vector<Alert> alertsShown;

// All twelve bytes are compared, not just the type in byte 2, so a type 2 file with any other of
// these bytes set, such as an identifier length in byte 0, counts as invalid.
constexpr uint8_t type2Prefix[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t type10Prefix[12] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Takes the outcome by value and keeps the header fields filled in so far, because compareRecord
// checks them after a failed load too.
Outcome failed(Outcome outcome, const char* text, const char* caption = "ERROR") {
    outcome.alerts.push_back({text, caption});
    return outcome;
}

// The file's pixel, blue and red exchanged, appended to the decoded image.
void appendPixel(std::vector<uint8_t>& pixels, const uint8_t* stored, uint32_t bytesPerPixel) {
    pixels.push_back(stored[2]);
    pixels.push_back(stored[1]);
    pixels.push_back(stored[0]);
    if (bytesPerPixel == 4) {
        pixels.push_back(stored[3]);
    }
}

// Type 10, pixel by pixel: a raw packet reads each pixel, then checks the count; a run packet
// reads its pixel once, then checks the count before each copy.
Outcome decodeRle(Outcome outcome, const uint8_t* body, size_t bodySize, uint32_t bytesPerPixel) {
    const uint64_t pixelCount = uint64_t{outcome.width} * outcome.height;
    size_t at = 0;
    uint64_t stored = 0;
    // Ends as soon as the image is full, so bytes after the last pixel are never looked at and
    // cause no alert.
    while (stored < pixelCount) {
        if (at >= bodySize) {
            return failed(outcome, "Could not read RLE header");
        }
        const uint32_t header = body[at++];
        if (header < 128) {
            // The header holds the count less one: 0 stands for one pixel, 127 for 128.
            for (uint32_t k = 0; k <= header; ++k) {
                // The position never passes bodySize, so the subtraction cannot wrap. The order of
                // the two checks decides the alert: in a 2-pixel, 24-bit image, a raw packet of
                // three pixels with only 6 bytes behind it ends in "Could not read image data",
                // with 9 bytes in "Too many pixels read".
                if (bodySize - at < bytesPerPixel) {
                    return failed(outcome, "Could not read image data");
                }
                if (stored == pixelCount) {
                    return failed(outcome, "Too many pixels read");
                }
                appendPixel(outcome.pixels, body + at, bytesPerPixel);
                at += bytesPerPixel;
                ++stored;
            }
        } else {
            if (bodySize - at < bytesPerPixel) {
                return failed(outcome, "Could not read from file");
            }
            // Header 128 gives one copy, 255 gives 128. With one pixel left, header 129 stores its
            // first copy and fails on the second.
            for (uint32_t k = 0; k < header - 127; ++k) {
                if (stored == pixelCount) {
                    return failed(outcome, "Too many pixels read");
                }
                appendPixel(outcome.pixels, body + at, bytesPerPixel);
                ++stored;
            }
            at += bytesPerPixel;
        }
    }
    outcome.loaded = true;
    return outcome;
}

// The reader takes a path: each input lives in one in-memory file, rewritten for each run and
// opened afresh by the reader through its /proc path.
struct MemoryFile {
    int fd = -1;
    char path[64] = {};
};

// Created on first use and kept open until the program ends, since the path names this very
// descriptor.
const MemoryFile& memoryFile() {
    static const MemoryFile file = [] {
        MemoryFile made;
        made.fd = memfd_create("tga-oracle", 0);
        if (made.fd < 0) {
            std::perror("tga oracle: memfd_create");
            std::abort();
        }
        std::snprintf(made.path, sizeof made.path, "/proc/self/fd/%d", made.fd);
        return made;
    }();
    return file;
}

bool writeMemoryFile(const uint8_t* data, size_t size) {
    const int fd = memoryFile().fd;
    // Emptying the file first keeps the tail of a longer earlier input from showing behind a
    // shorter one. A short write counts as failure, and an empty input skips the write.
    return ftruncate(fd, 0) == 0 &&
           (size == 0 || pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
}

// A file left open by the reader holds the lowest descriptor that was free before.
int lowestFreeDescriptor() {
    // F_DUPFD with 0 returns the lowest free number. Closing the copy at once leaves the
    // descriptor table as it was, so two probes around a load can be compared.
    const int probe = fcntl(memoryFile().fd, F_DUPFD, 0);
    if (probe >= 0) {
        close(probe);
    }
    return probe;
}

std::string describeAlerts(const std::vector<Alert>& alerts) {
    std::string text = "[";
    for (const Alert& alert : alerts) {
        text += (text.size() > 1 ? ", \"" : "\"") + alert.text + "\" / \"" + alert.caption + "\"";
    }
    return text + "]";
}

std::string compareRecord(const AtlasImage& image, const Outcome& expected) {
    // Checked for failed loads as well: the record must hold just the fields the plain decoder had
    // set when it gave up. A load must also leave the texture id at 0.
    if (image.width != expected.width || image.height != expected.height ||
        image.bitsPerPixel != expected.bitsPerPixel || image.pixelFormat != expected.pixelFormat ||
        image.textureId != 0) {
        return "the record's fields differ: width " + std::to_string(image.width) + " height " +
               std::to_string(image.height) + " bits " + std::to_string(image.bitsPerPixel) +
               " format " + std::to_string(image.pixelFormat) + ", expected " +
               std::to_string(expected.width) + " " + std::to_string(expected.height) + " " +
               std::to_string(expected.bitsPerPixel) + " " + std::to_string(expected.pixelFormat);
    }
    if (!expected.loaded) {
        return image.pixels == nullptr ? "" : "pixel memory left in the record after a failure";
    }
    if (image.pixels == nullptr) {
        return "no pixels after a successful load";
    }
    for (size_t i = 0; i < expected.pixels.size(); ++i) {
        if (image.pixels[i] != expected.pixels[i]) {
            return "decoded pixel byte " + std::to_string(i) + " is " +
                   std::to_string(image.pixels[i]) + ", the file says " +
                   std::to_string(expected.pixels[i]);
        }
    }
    return "";
}

// Only above the cap may the allocator refuse the pixel memory.
bool refusedAboveTheCap(bool loaded, const Outcome& expected) {
    // The refusal must be the only alert.
    const std::vector<Alert> refused{{"Could not allocate memory for image", "ERROR"}};
    return !loaded && alertsShown == refused && expected.imageSize > allocationCapBytes;
}

} // namespace

// Each check ends with its own alert, so their order is part of the expected result: a file with
// two faults must report the one met first. A largestSide of 0 means no limit.
Outcome decodePlainly(const uint8_t* data, size_t size, uint32_t largestSide) {
    Outcome outcome;
    if (size < 12) {
        return failed(outcome, "Could not read file header");
    }
    const bool type2 = std::memcmp(data, type2Prefix, 12) == 0;
    if (!type2 && std::memcmp(data, type10Prefix, 12) != 0) {
        return failed(outcome, "TGA file be type 2 or type 10 ", "Invalid Image");
    }
    if (size < 18) {
        return failed(outcome, "Could not read info header");
    }
    // Sizes are stored low byte first: 253 and 3 give 253 + 3 * 256 = 1021.
    outcome.width = data[12] + 256u * data[13];
    outcome.height = data[14] + 256u * data[15];
    outcome.bitsPerPixel = data[16];
    if (outcome.width == 0 || outcome.height == 0 ||
        (outcome.bitsPerPixel != 24 && outcome.bitsPerPixel != 32)) {
        return failed(outcome, "Invalid texture information");
    }
    outcome.pixelFormat = outcome.bitsPerPixel == 24 ? 0x1907u : 0x1908u;
    if (largestSide != 0 && (outcome.width > largestSide || outcome.height > largestSide)) {
        return failed(outcome, "Texture too large for the graphics driver");
    }
    const uint32_t bytesPerPixel = outcome.bitsPerPixel / 8;
    const uint64_t pixelCount = uint64_t{outcome.width} * outcome.height;
    // Needs 64 bits: 65535 x 65535 pixels of 4 bytes make 17179344900 bytes.
    outcome.imageSize = pixelCount * bytesPerPixel;
    const uint8_t* body = data + 18;
    const size_t bodySize = size - 18;
    if (!type2) {
        return decodeRle(outcome, body, bodySize, bytesPerPixel);
    }
    // Unlike the packet decoder, this fails before storing a single pixel when even one byte is
    // missing; surplus bytes are accepted.
    if (bodySize < outcome.imageSize) {
        return failed(outcome, "Could not read image data");
    }
    for (uint64_t i = 0; i < pixelCount; ++i) {
        appendPixel(outcome.pixels, body + i * bytesPerPixel, bytesPerPixel);
    }
    outcome.loaded = true;
    return outcome;
}

std::string compareWithPlainDecoder(const uint8_t* data, size_t size, uint32_t largestSide) {
    // Must come before the first descriptor probe: the first call creates the in-memory file,
    // whose descriptor would otherwise be mistaken for one the reader left open.
    if (!writeMemoryFile(data, size)) {
        return "could not write the in-memory file";
    }
    alertsShown.clear();
    const int lowestFreeBefore = lowestFreeDescriptor();
    AtlasImage image;
    const bool loaded = loadAtlasTga(image, memoryFile().path, largestSide);
    const int lowestFreeAfter = lowestFreeDescriptor();
    const Outcome expected = decodePlainly(data, size, largestSide);
    std::string difference;
    if (lowestFreeAfter != lowestFreeBefore) {
        difference = "the file stays open after the load";
    } else if (refusedAboveTheCap(loaded, expected)) {
        // The plain decoder has no allocation to be refused, so its outcome is turned into a
        // failure: the header fields must still match and no pixel memory may remain.
        Outcome refused = expected;
        refused.loaded = false;
        difference = compareRecord(image, refused);
    } else if (loaded != expected.loaded) {
        difference = loaded ? "loaded a file that must fail" : "failed on a file that must load";
    } else if (alertsShown != expected.alerts) {
        difference = "alerts " + describeAlerts(alertsShown) + ", expected " +
                     describeAlerts(expected.alerts);
    } else {
        difference = compareRecord(image, expected);
    }
    if (!difference.empty()) {
        difference += " (alerts shown " + describeAlerts(alertsShown) + ")";
    }
    // The record's pixels belong to the caller after a load; they are freed only once the
    // comparison has read them.
    std::free(image.pixels);
    return difference;
}

std::string compareWithAndWithoutADriverLimit(const uint8_t* data, size_t size) {
    std::string difference = compareWithPlainDecoder(data, size);
    // Shorter inputs have no complete width and height to derive a limit from.
    if (!difference.empty() || size < 16) {
        return difference;
    }
    const uint32_t width = data[12] + 256u * data[13];
    const uint32_t height = data[14] + 256u * data[15];
    const uint32_t side = width > height ? width : height;
    // The limit is one below the longer side, so it only just refuses the image: 1021 x 97 runs
    // again with 1020. A side of 1 would give 0, which means no limit.
    if (side > 1) {
        difference = compareWithPlainDecoder(data, size, side - 1);
        if (!difference.empty()) {
            difference = "with a driver limit of " + std::to_string(side - 1) + ": " + difference;
        }
    }
    return difference;
}

} // namespace tgaoracle

// Defined outside the namespace to stand in for the function the reader calls, so its alerts are
// recorded for comparison.
void showAlert(const char* text, const char* caption) {
    tgaoracle::alertsShown.push_back({text, caption});
}
