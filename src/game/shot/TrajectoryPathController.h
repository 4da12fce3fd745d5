#pragma once
// The trajectory prediction behind the aiming dots: a pure function of its inputs and the
// physics settings (fixed step, velocity iterations, gravity).
#include <vector>

#include "platform/Math.h"
#include "platform/Physics2D.h"

namespace pindrelle {

class TrajectoryPathController {
 public:
  /// `steps` predicted world points (metres) from `pos` at `velocity` (m/s) for `rigidbody`'s
  /// gravity scale and drag; each step spans fixed step ÷ velocity iterations × 30 s of game time.
  static std::vector<pd::Vec2> Plot(const pd::Rigidbody2D& rigidbody, pd::Vec2 pos, pd::Vec2 velocity, int steps);
  /// Seconds of game time one prediction step spans.
  static float StepSeconds();
};

}  // namespace pindrelle
