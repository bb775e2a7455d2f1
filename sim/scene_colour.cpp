/*
 * Works out a row's colour by blending in whole numbers between a colour at the horizon and one at
 * the screen's edge; it makes no OpenGL calls and so needs no context.
 */
#include "sim/scene.h"

#include <algorithm>

namespace sim {

namespace {

uint8_t mix(int from, int to, int step, int steps) {
    // Multiplying before dividing keeps the fraction from being lost early. Zero steps count as
    // one, to avoid dividing by zero.
    return static_cast<uint8_t>(from + (to - from) * step / std::max(steps, 1));
}

} // namespace

Rgba sceneColour(int y, int height, bool night) {
    // The horizon lies at 40 % of the height: sky above, fading to haze; ground below.
    int horizon = height * 2 / 5;
    Rgba colour;
    if (y >= horizon) {
        colour = night ? Rgba{mix(40, 8, y - horizon, height - horizon),
                              mix(48, 12, y - horizon, height - horizon),
                              mix(80, 36, y - horizon, height - horizon), 255}
                       : Rgba{mix(176, 44, y - horizon, height - horizon),
                              mix(204, 96, y - horizon, height - horizon),
                              mix(232, 178, y - horizon, height - horizon), 255};
    } else {
        // Steps count downwards from the horizon. At a height of 768 the horizon is row 307, so by
        // day red goes from 122 just below it to 64 on row 0.
        colour = night
                     ? Rgba{mix(22, 8, horizon - y, horizon), mix(24, 10, horizon - y, horizon),
                            mix(18, 6, horizon - y, horizon), 255}
                     : Rgba{mix(122, 64, horizon - y, horizon), mix(132, 90, horizon - y, horizon),
                            mix(84, 44, horizon - y, horizon), 255};
    }
    return colour;
}

} // namespace sim
