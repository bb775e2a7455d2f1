#include "plugin/shell/atlas_path.h"

#include "plugin/atlas/regular_file.h"
#include "plugin/xplm/xplm_sdk.h"

#include <cstdio>

namespace {

bool opens(const char* path) {
    std::FILE* file = openRegularFile(path);
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

// XPLMGetSystemPath writes into at least 512 characters; the atlas's relative path follows.
char systemPath[512];
char underSystemPath[512 + 64];

} // namespace

// The working folder is usually the simulator's, but only XPLMGetSystemPath is sure to name it:
// each relative path is tried there first, then under that folder. When none opens, the reader
// reports the last one tried.
const char* chooseAtlasPath() {
    const std::span<const char* const> relative = relativeAtlasPaths();
    for (const char* path : relative) {
        if (opens(path)) {
            return path;
        }
    }
    XPLMGetSystemPath(systemPath);
    systemPath[sizeof systemPath - 1] = '\0';
    for (const char* path : relative) {
        const int length =
            std::snprintf(underSystemPath, sizeof underSystemPath, "%s%s", systemPath, path);
        if (length > 0 && static_cast<size_t>(length) < sizeof underSystemPath &&
            opens(underSystemPath)) {
            return underSystemPath;
        }
    }
    return relative.back();
}
