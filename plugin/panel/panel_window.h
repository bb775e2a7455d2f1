// The panel window's three callbacks.
#pragma once

#include "plugin/xplm/xplm_sdk.h"

// Draws nothing until atlasReady is set.
void onDrawPanel(XPLMWindowID window, void* refcon);
// Returns 1 for every status, so clicks never pass through the window.
int onPanelMouse(XPLMWindowID window, int x, int y, XPLMMouseStatus status, void* refcon);
void onPanelKey(XPLMWindowID window, char key, XPLMKeyFlags flags, char virtualKey, void* refcon,
                int losingFocus);
