#include "plugin/panel/panel_window.h"

#include "plugin/base/flight_data.h"
#include "plugin/base/panel_state.h"
#include "plugin/panel/panel_rectangle.h"
#include "plugin/panel/window_arithmetic.h"
#include "plugin/render/frame_state.h"
#include "plugin/render/ga_panel.h"
#include "plugin/render/glass_panel.h"
#include "plugin/render/splash.h"

namespace {

// The view types in which the panel shows itself (not 1019 or 1022).
constexpr int32_t panelViewTypes[] = {1014, 1017, 1018, 1020, 1021, 1023, 1024};

constexpr float splashSeconds = 10.0f;

constexpr XPLMMouseStatus mouseDown = 1;
constexpr XPLMMouseStatus mouseDrag = 2;
constexpr XPLMMouseStatus mouseUp = 3;

bool isPanelViewType(int32_t viewType) {
    for (int32_t code : panelViewTypes) {
        if (code == viewType) {
            return true;
        }
    }
    return false;
}

bool isPanelShown() {
    if (panelState.forcedOn) {
        return true;
    }
    return panelState.shown && isPanelViewType(flightData.viewType);
}

// The splash shows for ten seconds from the first frame that has the atlas. The host's clock
// runs from the simulator's start-up, and loading a flight takes longer than ten seconds.
bool isSplashShown() {
    const float now = XPLMGetElapsedTime();
    if (!panelState.splashClockStarted) {
        panelState.splashStartTime = now;
        panelState.splashClockStarted = true;
    }
    // Exact from the first frame to twice its time: with that frame at 0 this is now < 10.
    return now - panelState.splashStartTime < splashSeconds;
}

// A hidden panel is a window shrunk to the point (1, 1); the host never hides it.
void collapseWindow() {
    XPLMSetWindowGeometry(panelState.window, 1, 1, 1, 1);
}

} // namespace

void onDrawPanel(XPLMWindowID, void*) {
    if (!panelState.atlasReady) {
        return;
    }
    setFrameState();

    // Before the visibility test: the splash shows whether or not the panel does.
    if (isSplashShown()) {
        drawSplash();
    }

    WindowRect geometry;
    XPLMGetWindowGeometry(panelState.window, &geometry.left, &geometry.top, &geometry.right,
                          &geometry.bottom);
    sampleViewType();
    if (!isPanelShown()) {
        collapseWindow();
        return;
    }
    if (geometry.left == 1 && geometry.right == 1) {
        placeWindowOnPanelRectangle();
    }

    sampleFlightData();
    if (panelState.panelType == 1) {
        drawGaPanel();
    } else {
        drawGlassPanel();
    }
}

int onPanelMouse(XPLMWindowID, int x, int y, XPLMMouseStatus status, void*) {
    WindowRect geometry;
    XPLMGetWindowGeometry(panelState.window, &geometry.left, &geometry.top, &geometry.right,
                          &geometry.bottom);
    switch (status) {
    case mouseDown:
        panelState.dragOffsetX = subtractSaturating(x, geometry.left);
        panelState.dragOffsetY = subtractSaturating(y, geometry.bottom);
        panelState.dragging = true;
        break;
    case mouseDrag:
        if (panelState.dragging) {
            const float scale = panelState.scale;
            const int32_t left = subtractSaturating(x, panelState.dragOffsetX);
            const int32_t bottom = subtractSaturating(y, panelState.dragOffsetY);
            // The window follows the mouse pixel for pixel; the origin follows in panel units.
            XPLMSetWindowGeometry(panelState.window, left,
                                  addSaturating(bottom, scaleToPixels(panelState.height, scale)),
                                  addSaturating(left, scaleToPixels(panelState.width, scale)),
                                  bottom);
            panelState.x = pixelsToPanelUnits(left, scale);
            panelState.y = pixelsToPanelUnits(bottom, scale);
        }
        break;
    case mouseUp:
        panelState.dragging = false;
        placeWindowOnPanelRectangle();
        break;
    default:
        break;
    }
    return 1;
}

void onPanelKey(XPLMWindowID, char, XPLMKeyFlags, char, void*, int) {}
