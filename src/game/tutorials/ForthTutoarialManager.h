#pragma once
// The fourth step tutorial: four messages with the painter, each tap anywhere taking one
// step once the tutorial has waited 2 s (after a first full wait, at once on a later
// activation); the aim is held (with re-closures) until the last step or the skip, after
// which the tutorial's object goes.
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/UiImage.h"
#include "tutorials/AimHold.h"
#include "tutorials/TutorialPanels.h"

namespace pindrelle {

class ForthTutoarialManager : public pd::BehaviourOf<ForthTutoarialManager> {
 public:
  static constexpr const char* kTypeName = "ForthTutoarialManager";
  /// Game seconds from the start to the hold.
  static constexpr double kHoldDelaySeconds = 1.72;
  /// Game seconds from the start until taps count.
  static constexpr double kTapsAfterSeconds = 2.0;

  pd::Ref<pd::SceneObject> firstMessage;   ///< first panel (set in the scene)
  pd::Ref<pd::SceneObject> secondMessage;  ///< second panel
  pd::Ref<pd::SceneObject> thirdMessage;   ///< third panel
  pd::Ref<pd::SceneObject> ForthdMessage;  ///< fourth panel
  pd::Ref<pd::Image> painter;              ///< the painter beside the panels
  bool canGoThroughTutorial = false;       ///< taps are accepted (not cleared by a later activation)

  static void Describe(pd::Fields<ForthTutoarialManager>& f);

  /// Starts over at every activation: painter and first message, hold, the 2 s wait.
  void OnEnable() override;
  /// A tap takes the step of the first shown message.
  void OnFrame() override;

  /// Release (0.2 s, then the object goes), without a click.
  void SkipTutorial();
  /// Tap step 1: second message; click.
  void FirstDeactivateSecondActivate();
  /// Tap step 2: third message; click.
  void SecondDeactivateThirdActivate();
  /// Tap step 3: fourth message; click.
  void ThirdDeactivateForthActivate();
  /// Tap step 4: message and painter hidden; release (0.2 s, then the object goes); click.
  void DeactivateAll();

 private:
  void CanAim();

  AimHold aimHold_;
  TutorialPanels::TapCatcher tapCatcher_;  // no press goes past the panels while they wait for taps
  bool releasing_ = false;  // a release is under way: taps (the skip's own press among them) step no more
};

}  // namespace pindrelle
