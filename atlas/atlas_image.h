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

// Reads a TGA of type 2 or 10 at 24 or 32 bits; on failure shows one alert and returns false.
bool loadAtlasTga(AtlasImage& image, const char* path);
// Makes the texture, releases the pixels and marks the atlas ready. An image larger than the
// driver takes is refused with one alert: the pixels are released and the result is false.
bool uploadAtlasTexture(AtlasImage& image);
