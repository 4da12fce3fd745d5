#pragma once
// Where the 16:9 frame sits in the output, the extra view drawn around it on a wider or taller
// screen, and the UI canvas mapped onto them.
#include "engine/render/Camera2D.h"
#include "platform/Math.h"

namespace pd::engine {

/// The UI canvas: 1920×1080 units, origin at its centre, y up.
inline constexpr Vec2 kCanvasSize{1920.0f, 1080.0f};

/// A rectangle of output pixels (origin top-left, y down).
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  constexpr bool Empty() const { return width <= 0 || height <= 0; }
  constexpr bool operator==(const PixelRect&) const = default;
};

/// The output pixels along each edge that a notch, a rounded corner or a system bar may hide.
struct SafeInset {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  constexpr bool operator==(const SafeInset&) const = default;
};

/// The 16:9 frame in the output: the level's whole canvas and the UI's 1920×1080 map onto it.
/// On a screen of another landscape shape the frame fits inside the safe area and the view
/// around it is drawn too (more backdrop, no bars); UI anchored to an edge moves out to it.
struct Viewport {
  int x = 0;              ///< the frame's left edge (pixels)
  int y = 0;              ///< the frame's top edge (pixels)
  int width = 1280;       ///< the frame's width (pixels)
  int height = 720;       ///< the frame's height (pixels)
  PixelRect view{};       ///< what is drawn: the frame and the extra view around it; empty: the frame alone
  PixelRect safe{};       ///< the part of the view anchored UI keeps within; empty: the whole view
  bool turnHint = false;  ///< a portrait screen: the frame is letterboxed and the bars ask to turn the device

  /// Width and height (pixels).
  constexpr Vec2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  /// The top-left corner (pixels).
  constexpr Vec2 Origin() const { return {static_cast<float>(x), static_cast<float>(y)}; }
  /// The frame as a rectangle.
  constexpr PixelRect Frame() const { return {x, y, width, height}; }
  /// The area drawn on: the view, or the frame when there is none.
  constexpr PixelRect Drawn() const { return view.Empty() ? Frame() : view; }
  /// The area anchored UI keeps within: the safe area, or the drawn area when there is none.
  constexpr PixelRect Safe() const { return safe.Empty() ? Drawn() : safe; }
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

/// The screen of an output of that size with that inset: landscape screens of any shape draw
/// the whole output, the 16:9 frame fitted inside the safe area (so the level's canvas is never
/// hidden) and the rest extra view; a portrait screen gets the frame letterboxed in the safe
/// area, with the hint to turn the device. An inset wider than half the output on an axis is
/// scaled down to half, so something is always left to draw in.
constexpr Viewport FitViewport(int outputWidth, int outputHeight, SafeInset inset = {}) {
  if (outputWidth <= 0 || outputHeight <= 0) return {0, 0, 0, 0};
  const auto within = [](int& a, int& b, int side) {
    a = a < 0 ? 0 : a;
    b = b < 0 ? 0 : b;
    const int most = side / 2;
    if (a + b > most) {
      const int sum = a + b;
      a = static_cast<int>(static_cast<long long>(a) * most / sum);
      b = static_cast<int>(static_cast<long long>(b) * most / sum);
    }
  };
  within(inset.left, inset.right, outputWidth);
  within(inset.top, inset.bottom, outputHeight);
  const PixelRect safe{inset.left, inset.top, outputWidth - inset.left - inset.right,
                       outputHeight - inset.top - inset.bottom};
  Viewport fitted = LetterboxViewport(safe.width, safe.height);
  fitted.x += safe.x;
  fitted.y += safe.y;
  if (outputWidth >= outputHeight) {
    fitted.view = {0, 0, outputWidth, outputHeight};
    fitted.safe = safe;
  } else {
    fitted.view = fitted.Frame();
    fitted.safe = fitted.Frame();
    fitted.turnHint = true;
  }
  return fitted;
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

/// A rectangle of output pixels as a box on the canvas (canvas units, y up).
struct CanvasArea {
  Vec2 min{};  ///< bottom left
  Vec2 max{};  ///< top right
  constexpr bool operator==(const CanvasArea&) const = default;
};

/// A rectangle of output pixels on the canvas: the drawn view or the safe area, for anchoring.
constexpr CanvasArea CanvasAreaOf(const PixelRect& rect, const Viewport& viewport) {
  const Vec2 topLeft = ScreenToCanvas({static_cast<float>(rect.x), static_cast<float>(rect.y)}, viewport);
  const Vec2 bottomRight =
      ScreenToCanvas({static_cast<float>(rect.x + rect.width), static_cast<float>(rect.y + rect.height)}, viewport);
  return {{topLeft.x, bottomRight.y}, {bottomRight.x, topLeft.y}};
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
