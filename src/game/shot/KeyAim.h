#pragma once
// The aim of the arrow keys, a game controller's d-pad and its left stick: a drag from the
// launch point, moved at a steady speed the way the keys point (the stick slower the less it
// leans), never longer than the longest drag a finger may make. Before an aim the launch point
// slides along the aim zone (it starts at the zone's centre).
#include "platform/Math.h"

namespace pindrelle {

/// World units a fully pressed direction moves the drag in one second.
inline constexpr float kKeyDragSpeed = 6.0f;
/// World units the launch point slides along the aim zone in one second.
inline constexpr float kLaunchSlideSpeed = 12.0f;

/// The drag after `seconds` of `axes` (x right, y up, length at most 1), its length capped at `longest`.
pd::Vec2 StepKeyDrag(pd::Vec2 drag, pd::Vec2 axes, float seconds, float longest);
/// The launch point's x after `seconds` of sliding (−1 left, 1 right), kept within `halfWidth`
/// of the aim zone's centre `centreX`.
float SlideLaunchX(float x, float slide, float seconds, float centreX, float halfWidth);

}  // namespace pindrelle
