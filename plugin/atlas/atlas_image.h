// The decoded atlas and its texture, and the two steps that make it.
#pragma once

#include <cstdint>

struct AtlasImage {
    unsigned char* pixels = nullptr; // rows in file order, RGB or RGBA
    uint32_t bitsPerPixel = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t textureId = 0;
    uint32_t pixelFormat = 0; // GL_RGB (0x1907) or GL_RGBA (0x1908)
};

extern AtlasImage atlasImage;

// The widest and highest texture the driver takes (GL_MAX_TEXTURE_SIZE), read once at start-up;
// 0 when the driver names no limit.
uint32_t readLargestTextureSide();
// Reads a TGA of type 2 or 10 at 24 or 32 bits; on failure shows one alert and returns false.
// An image wider or higher than largestSide (0: no limit) is refused from its header, before its
// pixel memory is allocated.
bool loadAtlasTga(AtlasImage& image, const char* path, uint32_t largestSide = 0);
// Makes the texture, releases the pixels and marks the atlas ready.
void uploadAtlasTexture(AtlasImage& image);
