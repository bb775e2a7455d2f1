/*
 * Gives one fixed path without trying any spelling, as Windows file names ignore case.
 */
#include "shell/atlas_path.h"

const char* chooseAtlasPath() {
    return "Resources\\Plugins\\Lumora.tga";
}
