#pragma once
// The simulated finger of the demonstrating tutorials: from a touch-down point towards a
// target, half the way per second of game time, jumping back to the start just before the end.
#include "platform/Math.h"

namespace pindrelle {

class SimulatedDrag {
 public:
  SimulatedDrag(pd::Vec2 from, pd::Vec2 to) : from_(from), to_(to) {}

  /// Where the finger starts.
  pd::Vec2 From() const { return from_; }
  /// Moves the finger on by `deltaSeconds` of game time and returns where it is now.
  pd::Vec2 Advance(float deltaSeconds);
  /// Back to the touch-down point.
  void Restart() { progress_ = 0.0f; }

 private:
  pd::Vec2 from_;
  pd::Vec2 to_;
  float progress_ = 0.0f;
};

}  // namespace pindrelle
