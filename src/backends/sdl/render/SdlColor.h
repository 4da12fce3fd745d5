#pragma once
// Colour channels as SDL takes them.
#include <SDL.h>

#include <algorithm>

#include "platform/Math.h"

namespace pd::sdl {

/// A channel in [0, 1] (clamped; NaN as 0) as a byte, rounded half away from zero. Every
/// vertex of a frame takes four, so it is done inline: in double, x + 0.5 is exact for any
/// float x, so the floor is the same as std::lround's.
inline Uint8 ToByte(float v) {
  if (!(v > 0.0f)) return 0;
  return static_cast<Uint8>(static_cast<int>(static_cast<double>(std::min(v, 1.0f) * 255.0f) + 0.5));
}

}  // namespace pd::sdl
