// What a window frame must draw again. The window's buffer keeps what the last frame drew (it
// is never swapped: the part drawn is copied to the window), so a frame redraws the scene and the
// plug-in's window only where the plug-in's window is and was, and the scene over the rest of the
// screen costs nothing.
#pragma once

#include "host/sim_host.h"
#include "sim/scene.h"

#include <optional>

namespace sim {

class RedrawRegion {
public:
    // The part of the screen the next frame draws, the plug-in's window being at `window` now
    // (a pixel more each way: at a scale that is not whole the drawing ends in the next pixel);
    // nothing for the whole screen, which the first frame draws, and any frame told `whole`.
    std::optional<PixelRect> next(std::optional<simhost::Geometry> window, bool whole);

private:
    bool drawnOnce = false;
    std::optional<PixelRect> lastWindow;
};

} // namespace sim
