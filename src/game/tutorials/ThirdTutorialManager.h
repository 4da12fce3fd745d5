#pragma once
// The third step tutorial: streaks and special objects explained on two panels, each tap
// anywhere taking one step once the tutorial has waited 2 s; the aim is held (with
// re-closures) until the last step, after which the tutorial's object goes.
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/UiImage.h"
#include "tutorials/AimHold.h"
#include "tutorials/TutorialPanels.h"

namespace pindrelle {

class ThirdTutorialManager : public pd::BehaviourOf<ThirdTutorialManager> {
 public:
  static constexpr const char* kTypeName = "ThirdTutorialManager";
  /// Game seconds from the start to the hold.
  static constexpr double kHoldDelaySeconds = 1.21;
  /// Game seconds from the start until taps count.
  static constexpr double kTapsAfterSeconds = 2.0;

  pd::Ref<pd::SceneObject> firstTask;   ///< first panel (set in the scene)
  pd::Ref<pd::SceneObject> secondTask;  ///< second panel
  pd::Ref<pd::Image> painter;           ///< the painter; shown by the scene, hidden at the end
  bool canGoThroughTutorial = false;    ///< taps are accepted

  static void Describe(pd::Fields<ThirdTutorialManager>& f);

  /// Starts over at every activation: taps refused again for 2 s, first panel, hold.
  void OnEnable() override;
  /// A tap takes the step of the first shown panel; with none shown, another release.
  void OnFrame() override;

  /// Gate open and the tutorial's object deactivated, both at once.
  void SkipTutorial();
  /// Tap step 1: second panel; click.
  void DeactivateFirstTutorial();
  /// Tap step 2: panel and painter hidden; release (0.2 s, then the object goes); click.
  void DeactivateSecondTutorialAndEnableShooting();

 private:
  void CanAim();

  AimHold aimHold_;
  TutorialPanels::TapCatcher tapCatcher_;  // no press goes past the panels while they wait for taps
};

}  // namespace pindrelle
