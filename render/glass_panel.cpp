// TEMPORARY placeholder until the renderer lands.
#include "render/glass_panel.h"

void drawGlassPanel() {}
