// The atlas reader's two body readers. Each takes the file positioned after the 12-byte header
// prefix, owns it from then on and closes it on every path.
#pragma once

#include "plugin/atlas/atlas_image.h"

#include <cstdio>

bool readTgaUncompressed(AtlasImage& image, std::FILE* file);
bool readTgaRle(AtlasImage& image, std::FILE* file);
