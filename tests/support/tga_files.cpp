/*
 * Builds TGA bytes in memory: a header, pixel data stored plainly or run-length packed, and the
 * red-blue exchanged form to compare with a decoded image.
 */
#include "tests/support/tga_files.h"

#include <algorithm>
#include <cstddef>

namespace hosttest {

// Width and height go low byte first: 300 becomes 0x2c, 0x01. Bits above the sixteenth are
// dropped.
Bytes tgaHeader(int type, int width, int height, int bitsPerPixel, int descriptor) {
    return {0,
            0,
            static_cast<unsigned char>(type),
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            static_cast<unsigned char>(width & 0xff),
            static_cast<unsigned char>((width >> 8) & 0xff),
            static_cast<unsigned char>(height & 0xff),
            static_cast<unsigned char>((height >> 8) & 0xff),
            static_cast<unsigned char>(bitsPerPixel),
            static_cast<unsigned char>(descriptor)};
}

Bytes tgaFile(int type, int width, int height, int bitsPerPixel, const Bytes& body,
              int descriptor) {
    Bytes file = tgaHeader(type, width, height, bitsPerPixel, descriptor);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

Bytes patternPixels(int width, int height, int bytesPerPixel) {
    Bytes pixels(static_cast<size_t>(width) * height * bytesPerPixel);
    for (size_t k = 0; k < pixels.size(); ++k) {
        // 37 is odd, so the values (11, 48, 85, ...) go through all 256 bytes before repeating.
        pixels[k] = static_cast<unsigned char>((k * 37 + 11) & 0xff);
    }
    return pixels;
}

Bytes rleBody(const Bytes& pixels, int bytesPerPixel) {
    const size_t bpp = static_cast<size_t>(bytesPerPixel);
    const size_t count = pixels.size() / bpp;
    auto same = [&](size_t a, size_t b) {
        return std::equal(pixels.begin() + a * bpp, pixels.begin() + (a + 1) * bpp,
                          pixels.begin() + b * bpp);
    };
    Bytes body;
    size_t k = 0;
    while (k < count) {
        size_t run = 1;
        while (k + run < count && run < 128 && same(k, k + run)) {
            ++run;
        }
        if (run > 1) {
            // Run headers go from 0x81 for two pixels to 0xff for 128, the most one packet holds.
            body.push_back(static_cast<unsigned char>(127 + run));
            body.insert(body.end(), pixels.begin() + k * bpp, pixels.begin() + (k + 1) * bpp);
            k += run;
            continue;
        }
        size_t raw = 1;
        // Stops before a pixel that equals its successor, leaving it to start a run: A B B becomes
        // 0x00 A, 0x81 B.
        while (k + raw < count && raw < 128 &&
               !(k + raw + 1 < count && same(k + raw, k + raw + 1))) {
            ++raw;
        }
        // Raw headers store the count less one, 0x00 to 0x7f, keeping the run bit clear.
        body.push_back(static_cast<unsigned char>(raw - 1));
        body.insert(body.end(), pixels.begin() + k * bpp, pixels.begin() + (k + raw) * bpp);
        k += raw;
    }
    return body;
}

Bytes swapRedBlue(const Bytes& pixels, int bytesPerPixel) {
    Bytes out = pixels;
    // Testing k + 2 keeps the swap inside the buffer, also when it is empty; a fourth byte stays
    // as it is.
    for (size_t k = 0; k + 2 < out.size(); k += static_cast<size_t>(bytesPerPixel)) {
        std::swap(out[k], out[k + 2]);
    }
    return out;
}

} // namespace hosttest
