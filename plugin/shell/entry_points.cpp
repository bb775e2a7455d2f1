#include "plugin/atlas/atlas_image.h"
#include "plugin/base/flight_data.h"
#include "plugin/base/panel_state.h"
#include "plugin/panel/panel_window.h"
#include "plugin/shell/atlas_path.h"
#include "plugin/shell/commands.h"
#include "plugin/xplm/xplm_sdk.h"

#include <cstdio>
#include <type_traits>

// The host passes int* for the screen size; the record keeps 32-bit fields.
static_assert(std::is_same_v<int, int32_t>);

namespace {

// The host's name, signature and description buffers hold 256 bytes each.
constexpr size_t hostBufferSize = 256;

void copyIdentity(char* buffer, const char* text) {
    std::snprintf(buffer, hostBufferSize, "%s", text);
}

} // namespace

PLUGIN_API int XPluginStart(char* name, char* signature, char* description) {
    copyIdentity(name, "Lumora");
    copyIdentity(signature, "brenwick.lumora");
    copyIdentity(description, "Version 1.1 - Lumora flight instruments");

    // The unscaled rectangle from the record's initial origin and size.
    panelState.window = XPLMCreateWindow(panelState.x, panelState.y + panelState.height,
                                         panelState.x + panelState.width, panelState.y, 1,
                                         onDrawPanel, onPanelKey, onPanelMouse, nullptr);
    XPLMGetScreenSize(&panelState.screenWidth, &panelState.screenHeight);
    lookUpFlightData();
    registerCommands();

    if (flightData.viewTypeRef == nullptr) {
        XPLMDebugString("Lumora: Bad DataRef (ViewData) Error!\n");
        XPLMSpeakString("Warning, The Lumora Plugin has encountered a critical dataref error.");
    }

    // The driver's limit first: an atlas larger than it takes is refused from its header, before
    // its pixels are read.
    const uint32_t largestSide = readLargestTextureSide();
    if (loadAtlasTga(atlasImage, chooseAtlasPath(), largestSide)) {
        uploadAtlasTexture(atlasImage);
    } else {
        XPLMDebugString("Lumora: Failed to bind the master texture.\n");
    }
    return 1;
}

PLUGIN_API void XPluginStop(void) {
    XPLMDestroyWindow(panelState.window);
    unregisterCommands();
}

PLUGIN_API int XPluginEnable(void) {
    return 1;
}

PLUGIN_API void XPluginDisable(void) {}

PLUGIN_API void XPluginReceiveMessage(XPLMPluginID, int, void*) {}
