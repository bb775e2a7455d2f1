// The panel's one process-wide record, which every layer reads, and the two panels' sizes. The
// panel owns it (panel/panel_state.cpp defines it, with the rectangle its window takes).
#pragma once

#include "plugin/xplm/xplm_sdk.h"

#include <cstdint>

// The two panels' sizes, panel units: the select command sets the window's size from them and the
// renderers draw each panel's background at its size.
struct PanelSize {
    int32_t width;
    int32_t height;
};
inline constexpr PanelSize gaPanelSize = {475, 320};
inline constexpr PanelSize glassPanelSize = {378, 182};

struct PanelState {
    XPLMWindowID window = nullptr;
    int32_t x = 0; // panel origin (bottom-left corner), panel units
    int32_t y = 0;
    int32_t width = gaPanelSize.width; // gaPanelSize with panelType 1, glassPanelSize with 2
    int32_t height = gaPanelSize.height;
    float scale = 1.0f; // screen pixels per panel unit, 0.6 to 2.0 in steps of 0.2
    float opacity = 1.0f;
    int32_t panelType = 1; // 1 GA, 2 Glass
    bool shown = true;
    bool forcedOn = false;
    bool atlasReady = false;
    bool dragging = false;
    int32_t dragOffsetX = 0;         // mouse x minus window left, at mouse-down
    int32_t dragOffsetY = 0;         // mouse y minus window bottom, at mouse-down
    bool splashClockStarted = false; // set by the first frame that has the atlas
    float splashStartTime = 0.0f;    // the host's elapsed time at that frame, seconds
    int32_t screenWidth = 1024;
    int32_t screenHeight = 768;
    XPLMCommandRef toggleCommand = nullptr;
    XPLMCommandRef largerCommand = nullptr;
    XPLMCommandRef smallerCommand = nullptr;
    XPLMCommandRef selectCommand = nullptr;
    XPLMCommandRef transparencyCommand = nullptr;
    XPLMCommandRef forceOnCommand = nullptr;
};

extern PanelState panelState;
