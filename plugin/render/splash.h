#pragma once

// The start-up picture, centred three quarters up the screen, in screen pixels.
void drawSplash();
