#pragma once
// What a transform may be set to from a file or the automation protocol: a shape scaled to
// nothing, mirrored or past a float's range has no sound physics.
#include <cmath>
#include <string>

#include "platform/Math.h"

namespace pd::engine {

inline constexpr float kSmallestScale = 1e-4f;
inline constexpr float kLargestScale = 1e4f;
/// Metres from the origin a position may lie, at most.
inline constexpr float kFarthestPosition = 1e6f;

/// Any object: a finite scale (zero is fine: sprites grow in from nothing).
inline const std::string& ScaleRange() {
  static const std::string text = "each from -10000 to 10000";
  return text;
}
inline bool UsableScale(Vec3 s) {
  auto ok = [](float v) { return std::abs(v) <= kLargestScale; };
  return ok(s.x) && ok(s.y) && ok(s.z);
}

/// An object with a collision shape: x and y of at least 0.0001 either way (mirrored is fine).
inline const std::string& ShapeScaleRange() {
  static const std::string text = "x and y of at least 0.0001 either way on an object with a collider";
  return text;
}
inline bool UsableShapeScale(Vec3 s) {
  auto ok = [](float v) { return std::abs(v) >= kSmallestScale; };
  return UsableScale(s) && ok(s.x) && ok(s.y);
}

inline const std::string& PositionRange() {
  static const std::string text = "coordinates from -1000000 to 1000000";
  return text;
}
inline bool UsablePosition(Vec3 p) {
  auto ok = [](float v) { return std::abs(v) <= kFarthestPosition; };
  return ok(p.x) && ok(p.y) && ok(p.z);
}

}  // namespace pd::engine
