// The rectangle the panel's window takes on the screen, from the panel's record.
#pragma once

// Window geometry in the host's order: left, top, right, bottom, in screen pixels.
struct WindowRect {
    int left;
    int top;
    int right;
    int bottom;
};

// The window geometry that matches where the renderers draw the panel.
WindowRect panelRectangle();
void placeWindowOnPanelRectangle();
