// The colours the pictures share, so both panels read as one family.
#pragma once

#include "art/canvas.h"

namespace palette {
inline constexpr Rgba white = hexColour(0xf2f2ee);
inline constexpr Rgba black = hexColour(0x000000);
inline constexpr Rgba dialBlack = hexColour(0x141517);
inline constexpr Rgba bezelDark = hexColour(0x232427);
inline constexpr Rgba bezelLight = hexColour(0x4a4c51);
inline constexpr Rgba panelGrey = hexColour(0x2e3033);
inline constexpr Rgba outline = hexColour(0x050505, 0.85);
inline constexpr Rgba sky = hexColour(0x3f86d6);
inline constexpr Rgba skyHigh = hexColour(0x1e5aa6);
inline constexpr Rgba ground = hexColour(0x8a5a2c);
inline constexpr Rgba groundLow = hexColour(0x5a3818);
inline constexpr Rgba arcWhite = hexColour(0xf4f4f4);
inline constexpr Rgba arcGreen = hexColour(0x1fae3c);
inline constexpr Rgba arcYellow = hexColour(0xf0c81e);
inline constexpr Rgba arcRed = hexColour(0xe0261c);
inline constexpr Rgba orange = hexColour(0xff8c1a);
inline constexpr Rgba yellow = hexColour(0xffd21a);
inline constexpr Rgba magenta = hexColour(0xf040f0);
inline constexpr Rgba navGreen = hexColour(0x2fe05a);
inline constexpr Rgba cyan = hexColour(0x38d4ff);
// dark enough that the tapes' small labels keep their contrast when drawn small
inline constexpr Rgba tapeGrey = hexColour(0x2a2d33);
inline constexpr Rgba glassFrame = hexColour(0x17191c);
// Lit lamps are light colours, bright against their dark lenses: at night the panel dims a lit
// lamp evenly in every channel (to 0.7), so it keeps its hue under the red instrument light.
inline constexpr Rgba lampRedLit = hexColour(0xff4a38);
inline constexpr Rgba lampRedDark = hexColour(0x4a1410);
inline constexpr Rgba lampGreenLit = hexColour(0x8cffa0);
inline constexpr Rgba lampDark = hexColour(0x1d221e);
inline constexpr Rgba markerBlue = hexColour(0x9cc4ff);
inline constexpr Rgba markerAmber = hexColour(0xffd060);
inline constexpr Rgba markerWhite = hexColour(0xffffff);
} // namespace palette
