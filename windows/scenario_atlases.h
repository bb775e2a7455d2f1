// The atlas files the start-up scenarios put in the simulator's folder, byte by byte.
#pragma once

#include "tests/support/tga_files.h"

namespace scenarios {

// 4 x 3 at 32 bits, run-length encoded: a run across the first row end, raw pixels, then bytes
// the reader never needs.
hosttest::Bytes rleAtlas();
// 5 x 3 at 24 bits, uncompressed: rows of 15 bytes, so the upload needs an alignment of 1.
hosttest::Bytes uncompressedAtlas();
// Image type 3.
hosttest::Bytes wrongTypeAtlas();
// A run packet whose pixel is cut short.
hosttest::Bytes truncatedRleAtlas();

} // namespace scenarios
