// The blue-red exchange and the run fill, sixteen bytes at a time where the processor allows.
// SSE2 is part of every x86 target we build (x86-64, and i686 with -msse2); the 24-bit exchange
// needs SSSE3's byte shuffle, which is checked for at run time. Every path writes the same bytes.
#include "plugin/atlas/tga_pixels.h"

#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__) &&                             \
    !defined(LUMORA_TGA_PLAIN_PIXELS)
#define LUMORA_TGA_VECTOR_PIXELS 1
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

namespace {

void exchangeBlueAndRedBytewise(unsigned char* pixels, size_t size, uint32_t bytesPerPixel) {
    for (size_t at = 0; at < size; at += bytesPerPixel) {
        const unsigned char blue = pixels[at];
        pixels[at] = pixels[at + 2];
        pixels[at + 2] = blue;
    }
}

#if defined(LUMORA_TGA_VECTOR_PIXELS)

__m128i loadBytes(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

void storeBytes(unsigned char* at, __m128i bytes) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
}

// Four 32-bit pixels at a time: green and alpha stay, blue and red trade places by shifts.
size_t exchangeBlueAndRed32Vector(unsigned char* pixels, size_t size) {
    const __m128i greenAlpha = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i lowByte = _mm_set1_epi32(0xFF);
    size_t at = 0;
    for (; at + 16 <= size; at += 16) {
        const __m128i bgra = loadBytes(pixels + at);
        const __m128i red = _mm_and_si128(_mm_srli_epi32(bgra, 16), lowByte);
        const __m128i blue = _mm_slli_epi32(_mm_and_si128(bgra, lowByte), 16);
        storeBytes(pixels + at,
                   _mm_or_si128(_mm_and_si128(bgra, greenAlpha), _mm_or_si128(red, blue)));
    }
    return at;
}

bool canShuffleBytes() {
    return __builtin_cpu_supports("ssse3");
}

// Five 24-bit pixels per shuffle, sixteen bytes loaded and stored at steps of fifteen: the
// sixteenth byte (the next pixel's blue) goes back unchanged. Each block is loaded before the
// block ahead of it is stored, so every load sees the file's bytes.
__attribute__((target("ssse3"))) size_t exchangeBlueAndRed24Shuffled(unsigned char* pixels,
                                                                     size_t size) {
    if (size < 16) {
        return 0;
    }
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    __m128i current = loadBytes(pixels);
    size_t at = 0;
    for (; at + 15 + 16 <= size; at += 15) {
        const __m128i next = loadBytes(pixels + at + 15);
        storeBytes(pixels + at, _mm_shuffle_epi8(current, order));
        current = next;
    }
    storeBytes(pixels + at, _mm_shuffle_epi8(current, order));
    return at + 15;
}

#endif

// The bytes from which the bytewise exchange goes on: those a vector path has not done.
size_t exchangeBlueAndRedVector(unsigned char* pixels, size_t size, uint32_t bytesPerPixel) {
#if defined(LUMORA_TGA_VECTOR_PIXELS)
    if (bytesPerPixel == 4) {
        return exchangeBlueAndRed32Vector(pixels, size);
    }
    if (canShuffleBytes()) {
        return exchangeBlueAndRed24Shuffled(pixels, size);
    }
#else
    (void)pixels;
    (void)size;
    (void)bytesPerPixel;
#endif
    return 0;
}

void exchangeBlueAndRedPiece(unsigned char* pixels, size_t size, uint32_t bytesPerPixel) {
    const size_t done = exchangeBlueAndRedVector(pixels, size, bytesPerPixel);
    exchangeBlueAndRedBytewise(pixels + done, size - done, bytesPerPixel);
}

} // namespace

// A large image is done in pieces from its end back to its start: the file was just read into it
// front to back, so its last part is still in the cache when the exchange begins. A piece is a
// whole number of pixels of either size (a multiple of 12 bytes).
void exchangeBlueAndRed(unsigned char* pixels, size_t size, uint32_t bytesPerPixel) {
    constexpr size_t piece = 12 * 16 * 1024;
    size_t end = size;
    while (end > piece) {
        exchangeBlueAndRedPiece(pixels + end - piece, piece, bytesPerPixel);
        end -= piece;
    }
    exchangeBlueAndRedPiece(pixels, end, bytesPerPixel);
}

// A short packet pixel by pixel; a longer one copied whole, then exchanged in place.
void copyExchangingBlueAndRed(unsigned char* out, const unsigned char* in, size_t size,
                              uint32_t bytesPerPixel) {
    if (size > 64) {
        std::memcpy(out, in, size);
        exchangeBlueAndRed(out, size, bytesPerPixel);
        return;
    }
    for (size_t at = 0; at < size; at += bytesPerPixel) {
        out[at] = in[at + 2];
        out[at + 1] = in[at + 1];
        out[at + 2] = in[at];
        if (bytesPerPixel == 4) {
            out[at + 3] = in[at + 3];
        }
    }
}

// Sixteen-byte stores of a pattern of whole pixels and the start of the next (four pixels at 32
// bits, five and a byte at 24), stepping by the whole pixels. Where the pixel memory goes on for
// 16 bytes past the run the last store may run over: later packets store those pixels. Otherwise
// the last bytes come from the same pattern, which starts on a pixel.
void fillRunPixels(unsigned char* out, const unsigned char* stored, uint32_t count,
                   uint32_t bytesPerPixel, uint64_t room) {
    const unsigned char pixel[4] = {stored[2], stored[1], stored[0],
                                    bytesPerPixel == 4 ? stored[3] : stored[2]};
    unsigned char pattern[20];
    for (size_t at = 0; at < 16; at += bytesPerPixel) {
        std::memcpy(pattern + at, pixel, 4);
    }
    const size_t size = size_t{count} * bytesPerPixel;
    const size_t step = 16 - 16 % bytesPerPixel;
    size_t at = 0;
    if (room >= size + 16) {
        for (; at < size; at += step) {
            std::memcpy(out + at, pattern, 16);
        }
        return;
    }
    for (; at + 16 <= size; at += step) {
        std::memcpy(out + at, pattern, 16);
    }
    std::memcpy(out + at, pattern, size - at);
}

// A fresh buffer costs a page fault per 4 KiB on first touch; on 2 MiB pages it costs far fewer.
// Only whole 2 MiB pages inside the buffer are advised, so nothing outside it changes.
void adviseHugePages(unsigned char* pixels, size_t size) {
#if defined(__linux__)
    constexpr uintptr_t hugePage = uintptr_t{2} << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(pixels) + hugePage - 1) & ~(hugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(pixels) + size) & ~(hugePage - 1);
    if (begin < end) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#else
    (void)pixels;
    (void)size;
#endif
}
