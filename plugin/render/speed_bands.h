// The coloured speed bands beside the Glass speed tape: green, flap range, caution and never
// exceed, placed where their speeds stand on the tape.
#pragma once

#include "plugin/render/sprite_rows.h"

// Untextured quads in panel units; the caller has turned texturing off.
void drawSpeedBands(const PanelFrame& frame);
