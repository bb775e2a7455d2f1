// The frame's OpenGL state, in one place. A frame sets the host's graphics state (no fog, one
// texture unit, no lighting, alpha testing and blending on, no depth testing or writing), then
// texturing and source-alpha blending; it leaves what the host's graphics state does not own as it
// found it: each clipped box and each run of smooth lines ends with the scissor test and line
// smoothing off again, and every matrix pushed is popped (beginRotatedGroup, the panels' scale).
// Within the frame texturing goes off for untextured shapes and on again before sprites.
#pragma once

// First in every frame that has the atlas.
void setFrameState();

// Clips to a box in panel units from the panel origin. glScissor takes window pixels and ignores
// the modelview scale, so the box is scaled here.
void enablePanelScissor(int left, int bottom, int width, int height);
void disablePanelScissor();

// Smooth lines one unit wide, blended, for the tapes' ticks.
void beginSmoothLines();
void endSmoothLines();
