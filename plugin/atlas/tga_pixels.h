// The atlas reader's pixel memory and pixel work: the file stores blue, green, red (, alpha), the
// texture takes red, green, blue (, alpha). The functions touch only the bytes they are given.
#pragma once

#include <cstddef>
#include <cstdint>

// Exchanges the first and third byte of each pixel of size bytes (a whole number of pixels of
// bytesPerPixel, 3 or 4), in place.
void exchangeBlueAndRed(unsigned char* pixels, size_t size, uint32_t bytesPerPixel);

// Copies size bytes of stored pixels from in to out, exchanging blue and red on the way.
void copyExchangingBlueAndRed(unsigned char* out, const unsigned char* in, size_t size,
                              uint32_t bytesPerPixel);

// Writes count copies of the stored pixel (blue, green, red (, alpha)) as red, green, blue
// (, alpha) from out on: count x bytesPerPixel bytes. room, the bytes out may be written to,
// is at least that; with 16 bytes more the last store may run over into them.
void fillRunPixels(unsigned char* out, const unsigned char* stored, uint32_t count,
                   uint32_t bytesPerPixel, uint64_t room);

// Advises the kernel to back the fresh pixel memory with huge pages (Linux; elsewhere nothing).
void adviseHugePages(unsigned char* pixels, size_t size);
