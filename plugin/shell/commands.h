// The six commands that show, hide, force, resize, switch and fade the panel.
#pragma once

#include "plugin/xplm/xplm_sdk.h"

// Start-up: create each command and register its handler, in table order.
void registerCommands();
// Shut-down: unregister each handler with the arguments it was registered with.
void unregisterCommands();

int onToggleCommand(XPLMCommandRef command, XPLMCommandPhase phase, void* refcon);
int onLargerCommand(XPLMCommandRef command, XPLMCommandPhase phase, void* refcon);
int onSmallerCommand(XPLMCommandRef command, XPLMCommandPhase phase, void* refcon);
int onSelectCommand(XPLMCommandRef command, XPLMCommandPhase phase, void* refcon);
int onTransparencyCommand(XPLMCommandRef command, XPLMCommandPhase phase, void* refcon);
int onForceOnCommand(XPLMCommandRef command, XPLMCommandPhase phase, void* refcon);
