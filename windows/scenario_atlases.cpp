/*
 * Builds TGA files in memory, each call returning a new byte sequence made with the tgaFile or
 * tgaHeader helper.
 */
#include "windows/scenario_atlases.h"

namespace scenarios {

using hosttest::Bytes;

Bytes rleAtlas() {
    // 0x85 repeats one pixel 6 times and 0x05 copies 6, which completes 4 x 3 = 12 and leaves four
    // bytes over.
    return hosttest::tgaFile(10, 4, 3, 32,
                             {
                                 0x85, 0x10, 0x20, 0x30, 0xff, // six of one colour
                                 0x05, 0x01, 0x02, 0x03, 0x80, 0x11, 0x12, 0x13, // six raw pixels
                                 0x00, 0x21, 0x22, 0x23, 0x7f, 0x31, 0x32, 0x33, 0x40, 0x41, 0x42,
                                 0x43, 0x00, 0x51, 0x52, 0x53, 0xc0, 0x61, 0x62, 0x63, 0x01,
                             });
}

Bytes uncompressedAtlas() {
    Bytes pixels;
    for (int i = 0; i < 5 * 3 * 3; ++i) {
        // The cast wraps at 256: i = 37 gives 260, stored as 4.
        pixels.push_back(static_cast<unsigned char>(i * 7 + 1));
    }
    return hosttest::tgaFile(2, 5, 3, 24, pixels);
}

Bytes wrongTypeAtlas() {
    return hosttest::tgaHeader(3, 4, 3, 8);
}

Bytes truncatedRleAtlas() {
    // 0x8b announces 12 pixels.
    return hosttest::tgaFile(10, 4, 3, 32, {0x8b, 0x10, 0x20});
}

} // namespace scenarios
