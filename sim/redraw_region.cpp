/*
 * Joins the window's rectangle for this frame with the one kept from the frame before, so that the
 * place the window has just left is drawn again too; each call replaces what is kept, so call it
 * once per frame drawn.
 */
#include "sim/redraw_region.h"

#include <algorithm>

namespace sim {

std::optional<PixelRect> RedrawRegion::next(std::optional<simhost::Geometry> window, bool whole) {
    std::optional<PixelRect> now;
    if (window) {
        now = PixelRect{window->left - 1, window->bottom - 1, window->right + 1, window->top + 1};
    }
    std::optional<PixelRect> part;
    if (drawnOnce && !whole) {
        if (now && lastWindow) {
            // The smallest rectangle holding both: spans of 99 to 301 and 149 to 351 give 99 to
            // 351.
            part = PixelRect{
                std::min(now->left, lastWindow->left), std::min(now->bottom, lastWindow->bottom),
                std::max(now->right, lastWindow->right), std::max(now->top, lastWindow->top)};
        } else {
            // No window then or now: nothing else of the plug-in's changes.
            part = now ? now : lastWindow ? lastWindow : PixelRect{};
        }
    }
    // Kept on whole frames too, or the next partial frame would miss where the window stood.
    lastWindow = now;
    drawnOnce = true;
    return part;
}

} // namespace sim
