// The Glass panel's tape scales and rolling-digit counters, drawn inside its scaled frame.
#pragma once

void drawSpeedTapeScale();
void drawAltitudeTapeScale();
void drawAirspeedCounter();
void drawAltitudeCounter();

// Sets the scissor box over a panel-relative box (panel units) and enables the scissor test.
// The box is converted to window pixels, since glScissor ignores the modelview scale.
void enablePanelScissor(int left, int bottom, int width, int height);
