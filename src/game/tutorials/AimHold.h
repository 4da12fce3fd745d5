#pragma once
// Holding the player from aiming while a tutorial explains, and letting go when it ends: the
// one implementation every tutorial uses. A hold closes the shot controller's aiming gate
// after a delay from the tutorial's start; a release opens it again after a short wait.
// A release always wins: a hold that has not landed when a release starts is dropped, so a
// player who races through the panels is never left with a closed gate and no ball in flight.
#include <functional>

#include "platform/Routine.h"

namespace pindrelle {

/// How long a tutorial waits after its last step before it gives the aim back to the player.
inline constexpr double kReleaseDelaySeconds = 0.2;

class AimHold {
 public:
  /// Whether the hold closes the gate once, or also re-closes it at the end of its frame and
  /// of the next frame (undoing an opening by the shot controller in those two frames).
  enum class Form { Single, WithReclosures };
  /// Which clock a release waits on.
  enum class Clock { Game, Real };

  /// The hold routine: after `delaySeconds` of game time closes the gate, unless a release
  /// started meanwhile. Start it on the tutorial's behaviour.
  pd::Routine Hold(double delaySeconds, Form form);
  /// The release routine: drops a pending hold at once, waits `delaySeconds` on `clock`,
  /// opens the gate, then runs `then` (may be empty). Start it on the tutorial's behaviour.
  pd::Routine Release(double delaySeconds, Clock clock, std::function<void()> then);
  /// Drops a pending hold without waiting (a skip that opens the gate itself).
  void DropPendingHold() { holdPending_ = false; }
  /// True between the start of a hold and its landing (or its drop).
  bool HoldPending() const { return holdPending_; }

 private:
  bool holdPending_ = false;
};

}  // namespace pindrelle
