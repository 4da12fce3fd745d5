#pragma once
// Colour channels as SDL takes them.
#include <SDL.h>

#include <cmath>

#include "platform/Math.h"

namespace pd::sdl {

/// A channel in [0, 1] (clamped) as a byte.
inline Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace pd::sdl
