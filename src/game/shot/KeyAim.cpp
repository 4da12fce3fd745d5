/*
 * Moves the aim and the launch point by one time step, keeping no state of its own.
 */
#include "shot/KeyAim.h"

#include <algorithm>

namespace pindrelle {

pd::Vec2 StepKeyDrag(pd::Vec2 drag, pd::Vec2 axes, float seconds, float longest) {
  const pd::Vec2 moved = drag + axes * (kKeyDragSpeed * seconds);
  const float length = moved.Length();
  // Zero or negative reach means no drag; past this line the division's length is above zero.
  if (longest <= 0.0f) return {};
  return length > longest ? moved / length * longest : moved;
}

float SlideLaunchX(float x, float slide, float seconds, float centreX, float halfWidth) {
  const float reach = std::max(halfWidth, 0.0f);
  return std::clamp(x + slide * kLaunchSlideSpeed * seconds, centreX - reach, centreX + reach);
}

}  // namespace pindrelle
