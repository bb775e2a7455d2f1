/*
 * Supplies one relative path, held in static storage so the returned span stays valid.
 */
#include "plugin/shell/atlas_path.h"

std::span<const char* const> relativeAtlasPaths() {
    static const char* const paths[] = {"Resources\\Plugins\\Lumora.tga"};
    return paths;
}
