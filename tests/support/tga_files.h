// TGA files for tests, written byte by byte so each test says exactly what the file holds.
#pragma once

#include <cstdint>
#include <vector>

namespace hosttest {

using Bytes = std::vector<unsigned char>;

// The 18-byte header: no image ID, no colour map, origin 0, 0.
Bytes tgaHeader(int type, int width, int height, int bitsPerPixel, int descriptor = 0);
// Header followed by the stored pixel bytes (blue, green, red[, alpha] per pixel) as given.
Bytes tgaFile(int type, int width, int height, int bitsPerPixel, const Bytes& body,
              int descriptor = 0);
// Stored pixels of width x height, each pixel's bytes distinct so misplaced bytes show.
Bytes patternPixels(int width, int height, int bytesPerPixel);
// The same pixels as a type-10 body: runs where pixels repeat, raw packets elsewhere, packets
// running across row ends.
Bytes rleBody(const Bytes& pixels, int bytesPerPixel);
// The decoded form the module uploads: each pixel's first and third bytes exchanged.
Bytes swapRedBlue(const Bytes& pixels, int bytesPerPixel);

} // namespace hosttest
