// The atlas reader's pixel work: the file stores blue, green, red (, alpha), the texture takes
// red, green, blue (, alpha). Both functions write only inside the bytes they are given.
#pragma once

#include <cstddef>
#include <cstdint>

// Exchanges the first and third byte of each pixel of size bytes (a whole number of pixels of
// bytesPerPixel, 3 or 4), in place.
void exchangeBlueAndRed(unsigned char* pixels, size_t size, uint32_t bytesPerPixel);

// Writes count copies of the stored pixel (blue, green, red (, alpha)) as red, green, blue
// (, alpha) from out on: count x bytesPerPixel bytes.
void fillRunPixels(unsigned char* out, const unsigned char* stored, uint32_t count,
                   uint32_t bytesPerPixel);
