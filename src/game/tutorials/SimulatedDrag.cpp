#include "tutorials/SimulatedDrag.h"

#include <algorithm>

namespace pindrelle {

namespace {
constexpr float kProgressPerSecond = 0.5f;
// Past this the finger jumps back and drags again: a pass lasts just under 2 s.
constexpr float kRestartAfter = 0.995f;
}  // namespace

pd::Vec2 SimulatedDrag::Advance(float deltaSeconds) {
  progress_ += deltaSeconds * kProgressPerSecond;
  const float t = std::min(progress_, 1.0f);
  const pd::Vec2 at = from_ + (to_ - from_) * t;
  if (progress_ > kRestartAfter) progress_ = 0.0f;
  return at;
}

}  // namespace pindrelle
