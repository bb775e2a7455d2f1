// The panel's record, owned here and read by every layer, and the rectangle its window takes.
#include "plugin/panel/panel_rectangle.h"

#include "plugin/base/panel_state.h"
#include "plugin/panel/window_arithmetic.h"

PanelState panelState;

WindowRect panelRectangle() {
    const float scale = panelState.scale;
    WindowRect rect;
    rect.left = scaleToPixels(panelState.x, scale);
    rect.bottom = scaleToPixels(panelState.y, scale);
    rect.right = addSaturating(rect.left, scaleToPixels(panelState.width, scale));
    rect.top = addSaturating(rect.bottom, scaleToPixels(panelState.height, scale));
    return rect;
}

void placeWindowOnPanelRectangle() {
    const WindowRect rect = panelRectangle();
    XPLMSetWindowGeometry(panelState.window, rect.left, rect.top, rect.right, rect.bottom);
}
