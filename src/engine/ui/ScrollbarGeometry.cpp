/*
 * Converts between a scroll bar's value and its handle's place. The sums use one coordinate along
 * the track, from minus to plus half its length and growing with the value, so direction matters
 * only where AlongTrack and HandleOf swap axis or sign.
 */
#include "engine/ui/ScrollbarGeometry.h"

#include <cmath>

namespace pd::engine {
namespace {

bool IsHorizontal(ScrollbarDirection d) {
  return d == ScrollbarDirection::LeftToRight || d == ScrollbarDirection::RightToLeft;
}

bool IsReversed(ScrollbarDirection d) {
  return d == ScrollbarDirection::RightToLeft || d == ScrollbarDirection::TopToBottom;
}

float TrackLength(ScrollbarDirection d, Vec2 trackSize) {
  return std::abs(IsHorizontal(d) ? trackSize.x : trackSize.y);
}

float HandleLength(const Scrollbar& s, Vec2 trackSize) { return Clamp01(s.size) * TrackLength(s.direction, trackSize); }

}  // namespace

float AlongTrack(ScrollbarDirection direction, Vec2 local) {
  const float along = IsHorizontal(direction) ? local.x : local.y;
  return IsReversed(direction) ? -along : along;
}

// With a track of 200 and size 0.25 the handle is 50 long and can travel 150: value 0 gives -75,
// 0.5 gives 0 and 1 gives 75.
float HandleCenterAlong(const Scrollbar& s, Vec2 trackSize, float value) {
  const float length = TrackLength(s.direction, trackSize);
  const float handle = HandleLength(s, trackSize);
  return -length * 0.5f + handle * 0.5f + Clamp01(value) * (length - handle);
}

ScrollbarHandle HandleOf(const Scrollbar& s, Vec2 trackSize) {
  const float along = HandleCenterAlong(s, trackSize, s.value);
  const float signedAlong = IsReversed(s.direction) ? -along : along;
  const float handle = HandleLength(s, trackSize);
  if (IsHorizontal(s.direction)) return {{signedAlong, 0.0f}, {handle, std::abs(trackSize.y)}};
  return {{0.0f, signedAlong}, {std::abs(trackSize.x), handle}};
}

float ValueForHandleAt(const Scrollbar& s, Vec2 trackSize, float along) {
  const float length = TrackLength(s.direction, trackSize);
  const float travel = length - HandleLength(s, trackSize);
  // A handle as long as the track has no travel, and the division below would be by zero.
  if (travel <= 0.0f) return Clamp01(s.value);
  // Inverse of HandleCenterAlong: in the same example, 37.5 gives (37.5 + 100 - 25) / 150 = 0.75.
  return Clamp01((along + length * 0.5f - HandleLength(s, trackSize) * 0.5f) / travel);
}

}  // namespace pd::engine
