#pragma once
// The second seamless tutorial: 2 s after the level starts a simulated finger drags an aim
// into the quit-aiming zone, again and again, until it gets there or the player releases a
// touch; the next touch-down, the last ball or a win then ends the tutorial.
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "tutorials/Demonstration.h"
#include "tutorials/SimulatedDrag.h"

namespace pindrelle {

class SeamlessSecondTutorialManager : public pd::BehaviourOf<SeamlessSecondTutorialManager>, public DemonstrationState {
 public:
  static constexpr const char* kTypeName = "SeamlessSecondTutorialManager";
  /// Game seconds from the start until the demonstration begins.
  static constexpr double kWaitSeconds = 2.0;
  /// World point of the simulated touch-down, and the point the finger drags towards.
  static constexpr pd::Vec2 kTouchDownAt{14.0f, 1.4f};
  static constexpr pd::Vec2 kDragTowards{20.9f, -6.35f};

  pd::Ref<pd::SceneObject> outOfFrameTask;  ///< shown during the demonstration (set in the scene)
  pd::Ref<pd::SceneObject> secondTask;      ///< shown once the demonstration has ended
  // The controller, the level state and the two flags: DemonstrationState.

  static void Describe(pd::Fields<SeamlessSecondTutorialManager>& f);

  /// Finds the controller and the level state, shows the first panel, starts the wait.
  void OnStart() override;
  /// Ends a demonstration still running, so no simulated aim is left on screen.
  void OnDisable() override;

  /// Deactivates the tutorial's object (the aiming gate is not touched).
  void SkipTutorial();

 private:
  pd::Routine EveryFrame();
  void Demonstrate();
  void HandOver();

  SimulatedDrag drag_{kTouchDownAt, kDragTowards};
};

}  // namespace pindrelle
