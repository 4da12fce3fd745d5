#pragma once
// Where a scroll bar's handle sits on its track, and the value a dragged handle means, in the
// scroll bar's local space (its rect centred at the origin, local units).
#include "platform/Math.h"
#include "platform/UiScrollbar.h"

namespace pd::engine {

/// The handle's rect in the scroll bar's local space.
struct ScrollbarHandle {
  Vec2 center{};
  Vec2 size{};
};

/// The handle of a scroll bar whose track is `trackSize` (local units).
ScrollbarHandle HandleOf(const Scrollbar& scrollbar, Vec2 trackSize);
/// A local point's coordinate along the track, growing the way the value grows (0 at the middle).
float AlongTrack(ScrollbarDirection direction, Vec2 local);
/// The handle centre's coordinate along the track for a value.
float HandleCenterAlong(const Scrollbar& scrollbar, Vec2 trackSize, float value);
/// The value, clamped to 0..1, that puts the handle's centre at `along`; the scroll bar's
/// current value when the handle fills the whole track.
float ValueForHandleAt(const Scrollbar& scrollbar, Vec2 trackSize, float along);

}  // namespace pd::engine
