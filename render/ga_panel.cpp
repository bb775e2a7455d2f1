// TEMPORARY placeholder until the renderer lands.
#include "render/ga_panel.h"

void drawGaPanel() {}
