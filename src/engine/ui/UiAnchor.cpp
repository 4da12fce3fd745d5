#include "engine/ui/UiAnchor.h"

#include <cmath>

#include "engine/render/components/OutputViewport.h"

namespace pd::engine {
namespace {

constexpr Vec2 kHalfCanvas = kCanvasSize * 0.5f;

bool Leftward(UiAnchor a) { return a == UiAnchor::Left || a == UiAnchor::TopLeft || a == UiAnchor::BottomLeft; }
bool Rightward(UiAnchor a) { return a == UiAnchor::Right || a == UiAnchor::TopRight || a == UiAnchor::BottomRight; }
bool Upward(UiAnchor a) { return a == UiAnchor::Top || a == UiAnchor::TopLeft || a == UiAnchor::TopRight; }
bool Downward(UiAnchor a) { return a == UiAnchor::Bottom || a == UiAnchor::BottomLeft || a == UiAnchor::BottomRight; }

}  // namespace

AnchorPlacement PlaceAnchor(UiAnchor anchor, Vec2 position, const Viewport& viewport) {
  if (anchor == UiAnchor::Center || viewport.width <= 0 || viewport.height <= 0) return {};
  const CanvasArea view = CanvasAreaOf(viewport.Drawn(), viewport);
  if (anchor == UiAnchor::Fill) {
    // Grown around the view's middle, so a full-canvas dimmer covers the screen edge to edge.
    return {(view.min + view.max) * 0.5f, (view.max - view.min) - kCanvasSize};
  }
  if (anchor == UiAnchor::Panel) {
    // Only a panel parked a whole canvas or more off the middle on an axis: one on screen, or
    // moved part of the way (the won panel lifted to show the painting), keeps its place.
    const auto parked = [](float offset, float extent, float stretch) {
      return std::abs(offset) >= extent ? offset * (stretch - 1.0f) : 0.0f;
    };
    const Vec2 stretch{(view.max.x - view.min.x) / kCanvasSize.x, (view.max.y - view.min.y) / kCanvasSize.y};
    return {{parked(position.x, kCanvasSize.x, stretch.x), parked(position.y, kCanvasSize.y, stretch.y)}, {}};
  }
  // The frame sits inside the safe area, so each edge moves outwards (or stays).
  const CanvasArea safe = CanvasAreaOf(viewport.Safe(), viewport);
  Vec2 shift{};
  if (Leftward(anchor)) shift.x = safe.min.x + kHalfCanvas.x;
  if (Rightward(anchor)) shift.x = safe.max.x - kHalfCanvas.x;
  if (Upward(anchor)) shift.y = safe.max.y - kHalfCanvas.y;
  if (Downward(anchor)) shift.y = safe.min.y + kHalfCanvas.y;
  return {shift, {}};
}

void ApplyAnchor(const UiRect* uiRect, CanvasRect& rect) {
  if (uiRect == nullptr || uiRect->anchor == UiAnchor::Center) return;
  const AnchorPlacement placement = PlaceAnchor(uiRect->anchor, rect.pose.position, OutputViewport());
  rect.pose.position = rect.pose.position + placement.shift;
  // The growth is on the canvas; the size is before the element's scale.
  const Vec2 scale = rect.pose.scale;
  if (scale.x != 0.0f) rect.size.x += placement.grow.x / std::abs(scale.x);
  if (scale.y != 0.0f) rect.size.y += placement.grow.y / std::abs(scale.y);
}

}  // namespace pd::engine
