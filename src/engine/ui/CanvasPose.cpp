/*
 * Maps points between an element's local space and its canvas, and tests and bounds rects there.
 * Child folds one transform into its parent's pose, so a pose is composed from the canvas
 * downwards. Contains brings the point into local space, while Bounds takes the corners out to the
 * canvas.
 */
#include "engine/ui/CanvasPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pd::engine {
namespace {

// Counter-clockwise with y up: (1, 0) turned by 90 degrees becomes (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

CanvasPose CanvasPose::Child(const Transform& local) const {
  const Vec3 p = local.LocalPosition();
  const Vec3 s = local.LocalScale();
  return {ToCanvas(p.XY()), rotation + local.LocalRotation(), {scale.x * s.x, scale.y * s.y}};
}

Vec2 CanvasPose::ToCanvas(Vec2 local) const {
  return position + Rotate({local.x * scale.x, local.y * scale.y}, rotation);
}

// Undoes ToCanvas in reverse order: move, then rotation, then scale.
Vec2 CanvasPose::ToLocal(Vec2 canvas) const {
  const Vec2 unrotated = Rotate(canvas - position, -rotation);
  return {scale.x != 0.0f ? unrotated.x / scale.x : 0.0f, scale.y != 0.0f ? unrotated.y / scale.y : 0.0f};
}

Vec2 CanvasRect::ScaledSize() const { return {std::abs(size.x * pose.scale.x), std::abs(size.y * pose.scale.y)}; }

bool CanvasRect::Contains(Vec2 canvasPoint) const {
  // ToLocal gives 0 on an axis with zero scale, which would count as inside.
  if (pose.scale.x == 0.0f || pose.scale.y == 0.0f) return false;
  const Vec2 local = pose.ToLocal(canvasPoint);
  return std::abs(local.x) <= std::abs(size.x) * 0.5f && std::abs(local.y) <= std::abs(size.y) * 0.5f;
}

CanvasBox CanvasRect::Bounds() const {
  const Vec2 half = size * 0.5f;
  const Vec2 corners[] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  // Starts at a real corner; a box starting at zero would always take in the canvas origin.
  CanvasBox box{pose.ToCanvas(corners[0]), pose.ToCanvas(corners[0])};
  for (const Vec2& corner : corners) {
    const Vec2 p = pose.ToCanvas(corner);
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
  }
  return box;
}

}  // namespace pd::engine
