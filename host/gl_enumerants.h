// The OpenGL enumerants the test host itself reads, written out so that the host needs no GL
// header.
#pragma once

#include <cstdint>

namespace simhost::gl {

inline constexpr uint32_t lineSmooth = 0x0B20;
inline constexpr uint32_t lighting = 0x0B50;
inline constexpr uint32_t fog = 0x0B60;
inline constexpr uint32_t depthTest = 0x0B71;
inline constexpr uint32_t matrixModeQuery = 0x0BA0;
inline constexpr uint32_t alphaTest = 0x0BC0;
inline constexpr uint32_t blend = 0x0BE2;
inline constexpr uint32_t scissorTest = 0x0C11;
inline constexpr uint32_t unpackRowLength = 0x0CF2;
inline constexpr uint32_t unpackAlignment = 0x0CF5;
inline constexpr uint32_t maxTextureSize = 0x0D33;
inline constexpr uint32_t texture2d = 0x0DE1;
inline constexpr uint32_t modelview = 0x1700;
inline constexpr uint32_t projection = 0x1701;
inline constexpr uint32_t texture = 0x1702;

} // namespace simhost::gl
