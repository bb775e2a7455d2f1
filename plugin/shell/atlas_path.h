// Where the atlas is read from: "Resources/Plugins/Lumora.tga" in the simulator's folder.
#pragma once

#include <span>

// The path that opens: relative to the working folder first, then under the simulator's folder.
const char* chooseAtlasPath();

// The atlas relative to the simulator's folder, in the platform's spellings, in the order tried.
std::span<const char* const> relativeAtlasPaths();
