// Where the atlas is read from, relative to the simulator's folder.
#pragma once

const char* chooseAtlasPath();
