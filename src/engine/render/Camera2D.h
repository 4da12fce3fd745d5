#pragma once
// The world camera: orthographic, y up in the world and y down on screen, 16:9 landscape.
#include "platform/Math.h"

namespace pd::engine {

/// Width over height of the world view and of the UI canvas.
inline constexpr float kViewAspect = 16.0f / 9.0f;

struct Camera2D {
  Vec2 center{};             ///< world point at the middle of the view (world units)
  float halfHeight = 15.0f;  ///< half the visible height (world units); the width follows at 16:9

  /// Half the visible width (world units), about 26.7 by default.
  constexpr float HalfWidth() const { return halfHeight * kViewAspect; }

  /// Pixels per world unit in a viewport of that size (pixels).
  constexpr float PixelsPerUnit(Vec2 viewportSize) const { return viewportSize.y / (2.0f * halfHeight); }

  /// A world point in viewport pixels (origin at the viewport's top-left corner, y down).
  constexpr Vec2 WorldToScreen(Vec2 world, Vec2 viewportSize) const {
    const float scale = PixelsPerUnit(viewportSize);
    return {viewportSize.x * 0.5f + (world.x - center.x) * scale, viewportSize.y * 0.5f - (world.y - center.y) * scale};
  }

  /// The world point under a viewport pixel; the inverse of WorldToScreen.
  constexpr Vec2 ScreenToWorld(Vec2 screen, Vec2 viewportSize) const {
    const float scale = PixelsPerUnit(viewportSize);
    return {center.x + (screen.x - viewportSize.x * 0.5f) / scale,
            center.y - (screen.y - viewportSize.y * 0.5f) / scale};
  }
};

}  // namespace pd::engine
