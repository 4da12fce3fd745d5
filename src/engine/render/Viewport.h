#pragma once
// Where the 16:9 frame sits in the output, and the UI canvas mapped onto it.
#include "engine/render/Camera2D.h"
#include "platform/Math.h"

namespace pd::engine {

/// The UI canvas: 1920×1080 units, origin at its centre, y up.
inline constexpr Vec2 kCanvasSize{1920.0f, 1080.0f};

/// A rectangle of output pixels (origin top-left, y down).
struct Viewport {
  int x = 0;         ///< left edge (pixels)
  int y = 0;         ///< top edge (pixels)
  int width = 1280;  ///< pixels
  int height = 720;  ///< pixels

  /// Width and height (pixels).
  constexpr Vec2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  /// The top-left corner (pixels).
  constexpr Vec2 Origin() const { return {static_cast<float>(x), static_cast<float>(y)}; }
  constexpr bool operator==(const Viewport&) const = default;
};

/// The largest 16:9 rectangle centred in an output of that size (pixels); bars fill the rest.
constexpr Viewport LetterboxViewport(int outputWidth, int outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return {0, 0, 0, 0};
  const float wide = static_cast<float>(outputHeight) * kViewAspect;
  if (wide <= static_cast<float>(outputWidth)) {
    const int width = static_cast<int>(wide + 0.5f);
    return {(outputWidth - width) / 2, 0, width, outputHeight};
  }
  const int height = static_cast<int>(static_cast<float>(outputWidth) / kViewAspect + 0.5f);
  return {0, (outputHeight - height) / 2, outputWidth, height};
}

/// Output pixels per canvas unit.
constexpr float CanvasScale(const Viewport& viewport) { return static_cast<float>(viewport.height) / kCanvasSize.y; }

/// A canvas point in output pixels.
constexpr Vec2 CanvasToScreen(Vec2 canvas, const Viewport& viewport) {
  const float scale = CanvasScale(viewport);
  const Vec2 middle = viewport.Origin() + viewport.Size() * 0.5f;
  return {middle.x + canvas.x * scale, middle.y - canvas.y * scale};
}

/// The canvas point under an output pixel; the inverse of CanvasToScreen.
constexpr Vec2 ScreenToCanvas(Vec2 screen, const Viewport& viewport) {
  const float scale = CanvasScale(viewport);
  const Vec2 middle = viewport.Origin() + viewport.Size() * 0.5f;
  return {(screen.x - middle.x) / scale, (middle.y - screen.y) / scale};
}

/// A world point in output pixels, the camera filling the viewport.
constexpr Vec2 WorldToScreen(const Camera2D& camera, Vec2 world, const Viewport& viewport) {
  return viewport.Origin() + camera.WorldToScreen(world, viewport.Size());
}

/// The world point under an output pixel; the inverse of WorldToScreen.
constexpr Vec2 ScreenToWorld(const Camera2D& camera, Vec2 screen, const Viewport& viewport) {
  return camera.ScreenToWorld(screen - viewport.Origin(), viewport.Size());
}

}  // namespace pd::engine
