// The Glass panel's tape scales and rolling-digit counters, drawn inside its scaled frame.
#pragma once

#include "plugin/render/sprite_rows.h"

// Where the tapes stand, panel units: each tape shows its current value on the centre line and is
// visible from its bottom to its top. The speed bands beside the speed tape stand on its scale.
inline constexpr int tapeBottom = 32;
inline constexpr int tapeTop = 157;
inline constexpr int tapeCentreLine = 95;
inline constexpr double speedTapeUnitsPerKnot = 1.5;

// Each draws the frame's airspeed or altitude; the tape scales in the frame's tint.
void drawSpeedTapeScale(const PanelFrame& frame);
void drawAltitudeTapeScale(const PanelFrame& frame);
void drawAirspeedCounter(const PanelFrame& frame);
void drawAltitudeCounter(const PanelFrame& frame);
