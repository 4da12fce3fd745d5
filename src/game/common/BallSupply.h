#pragma once
// The level's supply of balls as the folders below the level see it (the shot, the offer
// window): how many are left to launch, the launches and stops that use them, the loss they
// lead to. The level's referee (level/PlayerStats) is the one kind; it sits on the object
// tagged "GameController".
#include <cstdint>

#include "platform/Behaviour.h"

namespace pindrelle {

class BallSupply : public pd::Behaviour {
 public:
  static constexpr const char* kTypeName = "BallSupply";
  static void Describe(pd::Fields<BallSupply>&) {}

  /// Balls not yet launched.
  virtual std::int32_t currentNumberOfBalls() const = 0;
  /// Balls one extra-ball reward adds.
  virtual std::int32_t ExtraBallsPerReward() const = 0;
  /// One launch took ballsUsed balls from the supply.
  virtual void UseBalls(int ballsUsed) = 0;
  /// A launched ball used up its bounces.
  virtual void BallStopped() = 0;
  /// The loss sequence; ignored once the level is won.
  virtual void GameOver() = 0;
  /// The level is won or lost: no more shots.
  virtual bool LevelOver() const = 0;
};

}  // namespace pindrelle
