// The atlas reader accepts exactly this TGA subset: image type 2 (uncompressed) or 10
// (run-length encoded) true colour at 24 or 32 bits per pixel, width and height 1 to 65535 and
// no more than the driver takes, no image ID, no colour map, origin (0, 0). The 12 header bytes
// before the size must equal one of two fixed prefixes; the image descriptor is read and
// ignored, so rows keep the order the file stores them in whatever corner it names. Pixels
// become RGB or RGBA. Bytes after the last pixel are not used. Anything else is refused with one
// alert naming the reason, and no path reports success with half-read data.
#include "plugin/atlas/tga_reader.h"

#include "plugin/atlas/regular_file.h"
#include "plugin/atlas/tga_pixels.h"
#include "plugin/base/alert.h"
#include "plugin/base/gl_api.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

AtlasImage atlasImage;

namespace {

enum class TgaFailure {
    openFile,
    readFileHeader,
    wrongType,
    readInfoHeader,
    invalidInfo,
    tooLargeForDriver,
    allocateImage,
    readImageData,
    readRleHeader,
    readRunPixel,
    tooManyPixels,
};

struct TgaFailureMessage {
    TgaFailure failure;
    const char* text;
    const char* caption;
};

constexpr TgaFailureMessage tgaFailureMessages[] = {
    {TgaFailure::openFile, "Could not open texture file", "ERROR"},
    {TgaFailure::readFileHeader, "Could not read file header", "ERROR"},
    {TgaFailure::wrongType, "TGA file be type 2 or type 10 ", "Invalid Image"},
    {TgaFailure::readInfoHeader, "Could not read info header", "ERROR"},
    {TgaFailure::invalidInfo, "Invalid texture information", "ERROR"},
    {TgaFailure::tooLargeForDriver, "Texture too large for the graphics driver", "ERROR"},
    {TgaFailure::allocateImage, "Could not allocate memory for image", "ERROR"},
    {TgaFailure::readImageData, "Could not read image data", "ERROR"},
    {TgaFailure::readRleHeader, "Could not read RLE header", "ERROR"},
    {TgaFailure::readRunPixel, "Could not read from file", "ERROR"},
    {TgaFailure::tooManyPixels, "Too many pixels read", "ERROR"},
};

constexpr bool failuresInTableOrder() {
    for (size_t i = 0; i < std::size(tgaFailureMessages); ++i) {
        if (static_cast<size_t>(tgaFailureMessages[i].failure) != i) {
            return false;
        }
    }
    return true;
}
static_assert(failuresInTableOrder(), "each failure row sits at its enumerator's index");

constexpr unsigned char uncompressedPrefix[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr unsigned char rlePrefix[12] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};

constexpr size_t rleBufferSize = 64 * 1024;
// A packet's header and up to 128 pixels of 4 bytes: the most one packet can need to read.
constexpr size_t largestRlePacket = 1 + 128 * 4;

// The readers' working values, kept for the length of a load.
struct TgaWorkingValues {
    uint32_t largestSide; // the driver's largest texture side; 0: no limit
    unsigned char headerPrefix[12];
    unsigned char imageSpecification[6];
    uint32_t bytesPerPixel;
    uint64_t imageSize;
    uint32_t height;
    uint32_t width;
    uint32_t bitsPerPixel;
    uint64_t pixelCount;
    // The RLE stream is read through this buffer, a packet at a time, never from the file a
    // byte at a time. rleBufferEnded: the file gave all it had.
    unsigned char rleBuffer[rleBufferSize];
    size_t rleBufferFill;
    size_t rleBufferNext;
    bool rleBufferEnded;
};

TgaWorkingValues tga;

bool fail(TgaFailure failure) {
    const TgaFailureMessage& message = tgaFailureMessages[static_cast<size_t>(failure)];
    showAlert(message.text, message.caption);
    return false;
}

bool failAndClose(TgaFailure failure, std::FILE* file) {
    fail(failure);
    std::fclose(file);
    return false;
}

bool failAndRelease(TgaFailure failure, AtlasImage& image, std::FILE* file) {
    fail(failure);
    std::fclose(file);
    std::free(image.pixels);
    image.pixels = nullptr;
    return false;
}

// The start both body readers share: the size and depth fields, their checks and the allocation.
bool readImageSpecification(AtlasImage& image, std::FILE* file) {
    if (std::fread(tga.imageSpecification, 1, 6, file) != 6) {
        return failAndClose(TgaFailure::readInfoHeader, file);
    }
    const unsigned char* fields = tga.imageSpecification;
    image.width = fields[0] + 256u * fields[1];
    image.height = fields[2] + 256u * fields[3];
    image.bitsPerPixel = fields[4];
    tga.width = image.width;
    tga.height = image.height;
    tga.bitsPerPixel = image.bitsPerPixel;
    if (image.width == 0 || image.height == 0 ||
        (image.bitsPerPixel != 24 && image.bitsPerPixel != 32)) {
        return failAndClose(TgaFailure::invalidInfo, file);
    }
    image.pixelFormat = image.bitsPerPixel == 24 ? GL_RGB : GL_RGBA;
    // The driver would refuse the texture: the header says so before gigabytes are read.
    if (tga.largestSide != 0 && (image.width > tga.largestSide || image.height > tga.largestSide)) {
        return failAndClose(TgaFailure::tooLargeForDriver, file);
    }
    tga.bytesPerPixel = image.bitsPerPixel / 8;
    // Up to 4 x 65535 x 65535 bytes: more than a 32-bit size_t holds, which is an allocation
    // that cannot be made.
    tga.imageSize = uint64_t{tga.bytesPerPixel} * tga.height * tga.width;
    if (tga.imageSize > SIZE_MAX) {
        return failAndClose(TgaFailure::allocateImage, file);
    }
    image.pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(tga.imageSize)));
    if (image.pixels == nullptr) {
        return failAndClose(TgaFailure::allocateImage, file);
    }
    adviseHugePages(image.pixels, static_cast<size_t>(tga.imageSize));
    return true;
}

// Makes the next packet readable in one piece: tops the buffer up whenever fewer bytes than the
// largest packet are left, so a shorter remainder means the file ends there. Returns the bytes
// readable from rleBufferNext on.
size_t bufferRlePacket(std::FILE* file) {
    const size_t left = tga.rleBufferFill - tga.rleBufferNext;
    if (left >= largestRlePacket || tga.rleBufferEnded) {
        return left;
    }
    std::memmove(tga.rleBuffer, tga.rleBuffer + tga.rleBufferNext, left);
    const size_t wanted = rleBufferSize - left;
    const size_t got = std::fread(tga.rleBuffer + left, 1, wanted, file);
    tga.rleBufferEnded = got < wanted;
    tga.rleBufferFill = left + got;
    tga.rleBufferNext = 0;
    return tga.rleBufferFill;
}

// A raw packet of count pixels, with available bytes of it in the file and remaining pixels
// still to store. Pixel by pixel the reader reads a pixel, then checks the count: so the first
// pixel that cannot be read fails before the first one too many is refused. Returns true and
// sets failure if the packet fails.
bool findRawPacketFailure(uint32_t count, size_t available, uint64_t remaining,
                          TgaFailure& failure) {
    const uint64_t readBeforeDecision = count <= remaining ? count : remaining + 1;
    if (available < readBeforeDecision * tga.bytesPerPixel) {
        failure = TgaFailure::readImageData;
        return true;
    }
    if (count > remaining) {
        failure = TgaFailure::tooManyPixels;
        return true;
    }
    return false;
}

// The same for a run packet: its one pixel is read first, then the count is checked.
bool findRunPacketFailure(uint32_t count, size_t available, uint64_t remaining,
                          TgaFailure& failure) {
    if (available < tga.bytesPerPixel) {
        failure = TgaFailure::readRunPixel;
        return true;
    }
    if (count > remaining) {
        failure = TgaFailure::tooManyPixels;
        return true;
    }
    return false;
}

// Stores one packet that starts at rleBufferNext, with readable bytes there (at least 1), at out,
// where remaining pixels of the image are still to store. Returns the pixels stored, or 0 with
// the failure set.
uint32_t storeRlePacket(unsigned char* out, size_t readable, uint64_t remaining,
                        TgaFailure& failure) {
    const uint32_t bytesPerPixel = tga.bytesPerPixel;
    const unsigned char* packet = tga.rleBuffer + tga.rleBufferNext;
    const uint32_t header = packet[0];
    if (header < 128) {
        const uint32_t count = header + 1;
        if (findRawPacketFailure(count, readable - 1, remaining, failure)) {
            return 0;
        }
        const size_t size = size_t{count} * bytesPerPixel;
        copyExchangingBlueAndRed(out, packet + 1, size, bytesPerPixel);
        tga.rleBufferNext += 1 + size;
        return count;
    }
    const uint32_t count = header - 127;
    if (findRunPacketFailure(count, readable - 1, remaining, failure)) {
        return 0;
    }
    fillRunPixels(out, packet + 1, count, bytesPerPixel, remaining * bytesPerPixel);
    tga.rleBufferNext += 1 + bytesPerPixel;
    return count;
}

} // namespace

bool loadAtlasTga(AtlasImage& image, const char* path, uint32_t largestSide) {
    tga.largestSide = largestSide;
    std::FILE* file = openRegularFile(path);
    if (file == nullptr) {
        return fail(TgaFailure::openFile);
    }
    if (std::fread(tga.headerPrefix, 1, 12, file) != 12) {
        return failAndClose(TgaFailure::readFileHeader, file);
    }
    if (std::memcmp(tga.headerPrefix, uncompressedPrefix, 12) == 0) {
        return readTgaUncompressed(image, file);
    }
    if (std::memcmp(tga.headerPrefix, rlePrefix, 12) == 0) {
        return readTgaRle(image, file);
    }
    return failAndClose(TgaFailure::wrongType, file);
}

bool readTgaUncompressed(AtlasImage& image, std::FILE* file) {
    if (!readImageSpecification(image, file)) {
        return false;
    }
    const size_t imageSize = static_cast<size_t>(tga.imageSize);
    if (std::fread(image.pixels, 1, imageSize, file) != imageSize) {
        return failAndRelease(TgaFailure::readImageData, image, file);
    }
    exchangeBlueAndRed(image.pixels, imageSize, tga.bytesPerPixel);
    std::fclose(file);
    return true;
}

bool readTgaRle(AtlasImage& image, std::FILE* file) {
    if (!readImageSpecification(image, file)) {
        return false;
    }
    tga.pixelCount = uint64_t{tga.width} * tga.height;
    tga.rleBufferFill = 0;
    tga.rleBufferNext = 0;
    tga.rleBufferEnded = false;
    uint64_t stored = 0;
    // Packets run on across row ends: the image is one stream of pixelCount pixels.
    while (stored < tga.pixelCount) {
        const size_t readable = bufferRlePacket(file);
        if (readable == 0) {
            return failAndRelease(TgaFailure::readRleHeader, image, file);
        }
        TgaFailure failure = TgaFailure::readRleHeader;
        const uint32_t count = storeRlePacket(image.pixels + stored * tga.bytesPerPixel, readable,
                                              tga.pixelCount - stored, failure);
        if (count == 0) {
            return failAndRelease(failure, image, file);
        }
        stored += count;
    }
    std::fclose(file);
    return true;
}
