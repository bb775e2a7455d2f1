// The Glass panel's tape scales and rolling-digit counters, drawn inside its scaled frame.
#pragma once

void drawSpeedTapeScale();
void drawAltitudeTapeScale();
void drawAirspeedCounter();
void drawAltitudeCounter();
