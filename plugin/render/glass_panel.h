#pragma once

/* Draws the Glass panel from flightData; setFrameState must already have enabled texturing. */
void drawGlassPanel();
