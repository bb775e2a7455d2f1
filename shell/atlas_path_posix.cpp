#include "shell/atlas_path.h"

#include <cstdio>

// The simulator spells its folder "Resources/plugins"; on a case-sensitive file system the
// "Plugins" spelling is tried first and the simulator's own second. When neither opens, the
// reader reports the second.
const char* chooseAtlasPath() {
    static const char* const capitalised = "Resources/Plugins/Lumora.tga";
    static const char* const simulatorSpelling = "Resources/plugins/Lumora.tga";
    if (std::FILE* file = std::fopen(capitalised, "rb")) {
        std::fclose(file);
        return capitalised;
    }
    return simulatorSpelling;
}
