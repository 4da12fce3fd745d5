/*
 * Builds each shape's polygon by appending to the caller's vector, which is never cleared here.
 * AppendShapeOutline picks the routine and fills in defaults for unset style values; round shapes
 * get their point count from CircleSegments, so larger ones get more points up to a cap. The edge
 * from the last point back to the first is implied, not stored.
 */
#include "engine/render/ShapeOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pd::engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTolerance = 0.15f;  // pixels a chord may stray from the true curve

// Zero or a negative value counts as unset and gives the fallback.
float Pick(float value, float fallback) { return value > 0.0f ? value : fallback; }

// Outer and inner corners alternate, starting with a tip straight up. Five tips make 10 corners,
// 36 degrees apart before any stretching by halfSize; fewer than three tips are raised to three.
void AppendStar(std::vector<Vec2>& out, Vec2 halfSize, int tips, float innerRatio) {
  const int corners = 2 * std::max(tips, 3);
  for (int i = 0; i < corners; ++i) {
    const float angle = kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(corners);
    const float reach = (i % 2 == 0) ? 1.0f : innerRatio;
    out.push_back({halfSize.x * reach * std::cos(angle), halfSize.y * reach * std::sin(angle)});
  }
}

void AppendRegular(std::vector<Vec2>& out, Vec2 halfSize, int corners, float firstAngle) {
  for (int i = 0; i < corners; ++i) {
    const float angle = firstAngle + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(corners);
    out.push_back({halfSize.x * std::cos(angle), halfSize.y * std::sin(angle)});
  }
}

// Two half circles, whose joined ends form the straight sides. Half-extents of 50 by 20 give
// radius 20 and centres 30 either side of the origin. With equal extents the centres coincide and
// the points at the seams appear twice.
void AppendCapsule(std::vector<Vec2>& out, Vec2 halfSize) {
  const bool wide = halfSize.x >= halfSize.y;
  const float radius = std::min(halfSize.x, halfSize.y);
  const int segments = CircleSegments(radius);
  if (wide) {
    const float reach = halfSize.x - radius;
    AppendArc(out, {reach, 0.0f}, {radius, radius}, -kPi * 0.5f, kPi * 0.5f, segments);
    AppendArc(out, {-reach, 0.0f}, {radius, radius}, kPi * 0.5f, kPi * 1.5f, segments);
  } else {
    const float reach = halfSize.y - radius;
    AppendArc(out, {0.0f, reach}, {radius, radius}, 0.0f, kPi, segments);
    AppendArc(out, {0.0f, -reach}, {radius, radius}, kPi, 2.0f * kPi, segments);
  }
}

}  // namespace

int CircleSegments(float radius) {
  // Also keeps a zero radius away from the division below.
  if (radius <= kTolerance) return 8;
  // A chord spanning an angle strays from the circle by radius * (1 - cos(angle / 2)); this solves
  // for the angle at the tolerance. Radius 100 gives about 0.11 radians, hence 58 segments.
  const float step = 2.0f * std::acos(std::max(1.0f - kTolerance / radius, -1.0f));
  return std::clamp(static_cast<int>(std::ceil(2.0f * kPi / step)), 8, 256);
}

void AppendArc(std::vector<Vec2>& out, Vec2 center, Vec2 radii, float from, float to, int segments) {
  const float sweep = std::abs(to - from);
  // The arc takes its share of a full turn, rounded up: a quarter of 58 is 14.5, so 15 steps and
  // 16 points. At least one step keeps the division below valid.
  const int steps = std::max(1, static_cast<int>(std::ceil(sweep / (2.0f * kPi) * static_cast<float>(segments))));
  for (int i = 0; i <= steps; ++i) {
    const float angle = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    out.push_back({center.x + radii.x * std::cos(angle), center.y + radii.y * std::sin(angle)});
  }
}

void AppendRoundedRect(std::vector<Vec2>& out, Vec2 halfSize, float radius) {
  // Half-extents must not be negative, as std::clamp needs its bounds in order.
  const float r = std::clamp(radius, 0.0f, std::min(halfSize.x, halfSize.y));
  // Rounding under half a pixel is dropped for four plain corners.
  if (r < 0.5f) {
    out.insert(
        out.end(),
        {{halfSize.x, -halfSize.y}, {halfSize.x, halfSize.y}, {-halfSize.x, halfSize.y}, {-halfSize.x, -halfSize.y}});
    return;
  }
  const Vec2 inner{halfSize.x - r, halfSize.y - r};
  const int segments = CircleSegments(r);
  // The corners run bottom right, top right, top left, bottom left, each arc starting at the angle
  // where the last one ended.
  AppendArc(out, {inner.x, -inner.y}, {r, r}, -kPi * 0.5f, 0.0f, segments);
  AppendArc(out, {inner.x, inner.y}, {r, r}, 0.0f, kPi * 0.5f, segments);
  AppendArc(out, {-inner.x, inner.y}, {r, r}, kPi * 0.5f, kPi, segments);
  AppendArc(out, {-inner.x, -inner.y}, {r, r}, kPi, kPi * 1.5f, segments);
}

void AppendShapeOutline(std::vector<Vec2>& out, SpriteShape shape, Vec2 halfSize, const ShapeStyle& style) {
  const float smaller = std::min(halfSize.x, halfSize.y);
  switch (shape) {
    case SpriteShape::Circle:
    case SpriteShape::Ring: {
      // The longer half-extent sets the count, so a stretched ellipse has enough points for its
      // larger radius.
      const int segments = CircleSegments(std::max(halfSize.x, halfSize.y));
      AppendRegular(out, halfSize, segments, 0.0f);
      return;
    }
    case SpriteShape::Box:
      AppendRoundedRect(out, halfSize, 0.0f);
      return;
    case SpriteShape::RoundedBox:
      // Roundness is a fraction of the smaller half-extent: 40 by 20 at the default 0.35 gives a
      // radius of 7.
      AppendRoundedRect(out, halfSize, smaller * std::min(Pick(style.roundness, 0.35f), 1.0f));
      return;
    case SpriteShape::Star:
      AppendStar(out, halfSize, style.points > 0 ? style.points : 5, Pick(style.innerRatio, 0.45f));
      return;
    case SpriteShape::Spikes:
      AppendStar(out, halfSize, style.points > 0 ? style.points : 14, Pick(style.innerRatio, 0.78f));
      return;
    case SpriteShape::Triangle:
      out.insert(out.end(), {{halfSize.x, -halfSize.y}, {0.0f, halfSize.y}, {-halfSize.x, -halfSize.y}});
      return;
    case SpriteShape::Capsule:
      AppendCapsule(out, halfSize);
      return;
    case SpriteShape::Diamond:
      AppendRegular(out, halfSize, 4, 0.0f);
      return;
    case SpriteShape::Hexagon:
      // Starting straight up puts corners at top and bottom; the sides reach only about 0.87 of
      // halfSize.x.
      AppendRegular(out, halfSize, 6, kPi * 0.5f);
      return;
  }
}

float RingThickness(Vec2 halfSize, const ShapeStyle& style) {
  // A fraction of the smaller half-extent, at most all of it: 50 by 40 at the default 0.3 gives 12
  // pixels.
  return std::min(halfSize.x, halfSize.y) * std::min(Pick(style.thickness, 0.3f), 1.0f);
}

}  // namespace pd::engine
