// The atlas reader accepts exactly this TGA subset: image type 2 (uncompressed) or 10
// (run-length encoded) true colour at 24 or 32 bits per pixel, width and height 1 to 65535, no
// image ID, no colour map, origin (0, 0). The 12 header bytes before the size must equal one of
// two fixed prefixes; the image descriptor is read and ignored, so rows keep the order the file
// stores them in whatever corner it names. Pixels become RGB or RGBA. Bytes after the last pixel
// are not used. Anything else is refused with one alert naming the reason, and no path reports
// success with half-read data.
#include "atlas/tga_reader.h"

#include "base/gl_api.h"
#include "shell/alert.h"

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

// The readers' working values, kept for the length of a load.
struct TgaWorkingValues {
    unsigned char headerPrefix[12];
    unsigned char imageSpecification[6];
    uint32_t bytesPerPixel;
    uint64_t imageSize;
    uint32_t height;
    uint32_t width;
    uint32_t bitsPerPixel;
    uint64_t pixelCount;
    // The RLE stream is read through this buffer, not a byte at a time from the file.
    unsigned char rleBuffer[rleBufferSize];
    size_t rleBufferFill;
    size_t rleBufferNext;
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
    return true;
}

// Copies up to count bytes of the stream into out; fewer only at the end of the file.
size_t readRleBytes(unsigned char* out, size_t count, std::FILE* file) {
    size_t copied = 0;
    while (copied < count) {
        if (tga.rleBufferNext == tga.rleBufferFill) {
            tga.rleBufferFill = std::fread(tga.rleBuffer, 1, rleBufferSize, file);
            tga.rleBufferNext = 0;
            if (tga.rleBufferFill == 0) {
                break;
            }
        }
        const size_t available = tga.rleBufferFill - tga.rleBufferNext;
        const size_t take = available < count - copied ? available : count - copied;
        std::memcpy(out + copied, tga.rleBuffer + tga.rleBufferNext, take);
        tga.rleBufferNext += take;
        copied += take;
    }
    return copied;
}

// The file stores blue, green, red (, alpha); the texture takes red, green, blue (, alpha).
void storePixel(unsigned char* pixel, const unsigned char* stored, uint32_t bytesPerPixel) {
    pixel[0] = stored[2];
    pixel[1] = stored[1];
    pixel[2] = stored[0];
    if (bytesPerPixel == 4) {
        pixel[3] = stored[3];
    }
}

} // namespace

bool loadAtlasTga(AtlasImage& image, const char* path) {
    std::FILE* file = std::fopen(path, "rb");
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
    for (size_t i = 0; i < imageSize; i += tga.bytesPerPixel) {
        const unsigned char blue = image.pixels[i];
        image.pixels[i] = image.pixels[i + 2];
        image.pixels[i + 2] = blue;
    }
    std::fclose(file);
    return true;
}

bool readTgaRle(AtlasImage& image, std::FILE* file) {
    if (!readImageSpecification(image, file)) {
        return false;
    }
    const uint32_t bytesPerPixel = tga.bytesPerPixel;
    tga.pixelCount = uint64_t{tga.width} * tga.height;
    tga.rleBufferFill = 0;
    tga.rleBufferNext = 0;
    unsigned char scratch[4];
    uint64_t stored = 0;
    // Packets run on across row ends: the image is one stream of pixelCount pixels.
    while (stored < tga.pixelCount) {
        unsigned char header = 0;
        if (readRleBytes(&header, 1, file) != 1) {
            return failAndRelease(TgaFailure::readRleHeader, image, file);
        }
        if (header < 128) {
            for (unsigned i = 0; i < header + 1u; ++i) {
                if (readRleBytes(scratch, bytesPerPixel, file) != bytesPerPixel) {
                    return failAndRelease(TgaFailure::readImageData, image, file);
                }
                if (stored == tga.pixelCount) {
                    return failAndRelease(TgaFailure::tooManyPixels, image, file);
                }
                storePixel(image.pixels + stored * bytesPerPixel, scratch, bytesPerPixel);
                ++stored;
            }
        } else {
            if (readRleBytes(scratch, bytesPerPixel, file) != bytesPerPixel) {
                return failAndRelease(TgaFailure::readRunPixel, image, file);
            }
            for (unsigned i = 0; i < header - 127u; ++i) {
                if (stored == tga.pixelCount) {
                    return failAndRelease(TgaFailure::tooManyPixels, image, file);
                }
                storePixel(image.pixels + stored * bytesPerPixel, scratch, bytesPerPixel);
                ++stored;
            }
        }
    }
    std::fclose(file);
    return true;
}
