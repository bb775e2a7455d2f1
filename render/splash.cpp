// TEMPORARY placeholder until the renderer lands.
#include "render/splash.h"

void drawSplash() {}
