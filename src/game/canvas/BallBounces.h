#pragma once
// The bounce budget of a launched ball as the canvas objects it hits see it: a giver adds to
// it, a taker takes from it. shot/BallMotor is the one kind.
#include "platform/Behaviour.h"

namespace pindrelle {

class BallBounces : public pd::Behaviour {
 public:
  static constexpr const char* kTypeName = "BallBounces";
  static void Describe(pd::Fields<BallBounces>&) {}

  /// Budget += multiplier; the ball grows once per unit.
  virtual void AddBallBounces(int multiplier) = 0;
  /// Budget −= weight; the ball shrinks once per unit.
  virtual void RemoveBallBounce(int weight) = 0;
};

}  // namespace pindrelle
