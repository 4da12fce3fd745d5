#pragma once
// The first seamless tutorial: 2 s after the level starts the real aiming line moves on its
// own, a simulated finger dragging from the aim zone again and again, until the player's own
// touch in the aim zone takes the aim over; later panels follow the score and go at the
// last ball or a win. It never writes the aiming gate.
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/UiImage.h"
#include "tutorials/Demonstration.h"
#include "tutorials/SimulatedDrag.h"

namespace pindrelle {

class SeamlessFirstTutorialManager : public pd::BehaviourOf<SeamlessFirstTutorialManager>, public DemonstrationState {
 public:
  static constexpr const char* kTypeName = "SeamlessFirstTutorialManager";
  /// Game seconds from the start until the demonstration begins.
  static constexpr double kWaitSeconds = 2.0;
  /// World point of the simulated touch-down, and the point the finger drags towards.
  static constexpr pd::Vec2 kTouchDownAt{-12.0f, 1.4f};
  static constexpr pd::Vec2 kDragTowards{-18.9f, -6.35f};

  pd::Ref<pd::SceneObject> tutorialStepOne;    ///< shown during the demonstration (set in the scene)
  pd::Ref<pd::SceneObject> tutorialStepTwo;    ///< shown once the player has taken over
  pd::Ref<pd::SceneObject> tutorialStepThree;  ///< shown once the score opens the endpoint
  pd::Ref<pd::Image> painterImage;             ///< the painter beside the panels
  // The controller, the level state and the two flags: DemonstrationState.

  static void Describe(pd::Fields<SeamlessFirstTutorialManager>& f);

  /// Finds the controller and the level state, shows the first panel, starts the wait.
  void OnStart() override;
  /// Ends a demonstration still running, so no simulated aim is left on screen.
  void OnDisable() override;

  /// Deactivates the tutorial's object (the aiming gate is not touched).
  void SkipTutorial();

 private:
  pd::Routine EveryFrame();
  void Demonstrate();
  bool PlayerTookOver() const;
  void HandOver();
  void FollowTheScore();
  void HideAtTheEnd();

  SimulatedDrag drag_{kTouchDownAt, kDragTowards};
};

}  // namespace pindrelle
