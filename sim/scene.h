// The simulator's side of each frame: the screen's projection, the scene the plug-in's windows
// are drawn over, and the graphics state the host functions really set.
#pragma once

#include "sim/image.h"

namespace sim {

// Makes the host's XPLMSetGraphicsState and XPLMBindTexture2d set real OpenGL state. Needs a
// current context.
void installGraphicsHooks();

// Screen pixels from left to right and bottom to top, right and top excluded.
struct PixelRect {
    int left = 0, bottom = 0, right = 0, top = 0;
};

// The scene the plug-in's windows are drawn over: a sky over the ground, darker at night. Each
// row of the screen has one colour; a texture of one column holds them.
class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // One frame's start: the viewport and an orthographic projection over the whole screen
    // (window coordinates in pixels, y up), then the scene, over the whole screen or only
    // within `part`. Needs a current context.
    void draw(int width, int height, bool night, const PixelRect* part = nullptr);

private:
    unsigned texture = 0;
    int textureHeight = 0;
    bool textureNight = false;
};

// The scene's colour on the screen row y (0 at the bottom): every pixel of a row has it.
Rgba sceneColour(int y, int height, bool night);

// The screen as drawn so far, top row first, opaque.
Image readScreen(int width, int height);

} // namespace sim
