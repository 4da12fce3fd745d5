#pragma once
// What the demonstrating tutorials share: the level parts they find at start, the simulated
// touch they make, move and end on the shot controller, the end of the level that ends them,
// and the description of their state fields.
#include "platform/Fields.h"
#include "platform/Ref.h"
#include "tutorials/SimulatedDrag.h"

namespace pindrelle {

class BallContorller;
class PlayerStats;

/// The state fields every demonstrating tutorial has (its scene and the protocol name them).
struct DemonstrationState {
  pd::Ref<BallContorller> _ballCOntroller;  ///< the level's shot controller, found at start
  pd::Ref<PlayerStats> _playerStats;        ///< the level state, found at start
  bool canGoThroughTutorial = false;        ///< the 2 s wait is over
  bool _hasSimulatedButtonDown = false;     ///< the simulated touch-down has been made
};

namespace Demonstration {

/// The level's shot controller and level state (each null when the level has none).
void FindLevel(pd::Ref<BallContorller>& controller, pd::Ref<PlayerStats>& stats);
/// A simulated touch-down at the drag's start, the finger back there.
void TouchDown(BallContorller& controller, SimulatedDrag& drag);
/// Moves the simulated finger on by this frame's game time and holds the aim there.
void Hold(BallContorller& controller, SimulatedDrag& drag);
/// Ends a simulated aim still on screen when the tutorial goes away, unless the player's
/// finger holds the aim now.
void EndShownAim(const pd::Ref<BallContorller>& controller, bool demonstrating);
/// The last ball is gone or the level is won; false without a level state.
bool LevelOver(const pd::Ref<PlayerStats>& stats);

/// Describes the DemonstrationState fields of the tutorial T, in their order.
template <class T>
void DescribeState(pd::Fields<T>& f) {
  f.Field("_ballCOntroller", &T::_ballCOntroller)
      .Field("_playerStats", &T::_playerStats)
      .Field("canGoThroughTutorial", &T::canGoThroughTutorial)
      .Field("_hasSimulatedButtonDown", &T::_hasSimulatedButtonDown);
}

}  // namespace Demonstration
}  // namespace pindrelle
