#include "plugin/shell/atlas_path.h"

// The simulator spells its folder "Resources/plugins"; on a case-sensitive file system the
// "Plugins" spelling is tried first and the simulator's own second.
std::span<const char* const> relativeAtlasPaths() {
    static const char* const paths[] = {"Resources/Plugins/Lumora.tga",
                                        "Resources/plugins/Lumora.tga"};
    return paths;
}
