#pragma once
// The first step tutorial: three panels stepped by their buttons, the painter beside them,
// the aim held until the last step; each step is reported as a tutorial step (store installs).
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/UiImage.h"
#include "tutorials/AimHold.h"

namespace pindrelle {

class FirstTutorialManager : public pd::BehaviourOf<FirstTutorialManager> {
 public:
  static constexpr const char* kTypeName = "FirstTutorialManager";
  /// Game seconds from the start to the hold.
  static constexpr double kHoldDelaySeconds = 1.5;

  pd::Ref<pd::SceneObject> tutorialStepOne;    ///< first panel (set in the scene)
  pd::Ref<pd::SceneObject> tutorialStepTwo;    ///< second panel
  pd::Ref<pd::SceneObject> tutorialStepThree;  ///< third panel
  pd::Ref<pd::Image> painterImage;             ///< the painter beside the panels
  /// Shown when the last step is done (optional): a tutorial that teaches inside the level
  /// waits for the panels, so the player never reads two instructions at once.
  pd::Ref<pd::SceneObject> afterTheSteps;

  static void Describe(pd::Fields<FirstTutorialManager>& f);

  /// Starts once per object, at its first activation.
  void OnEnable() override;

  /// Step 1: second panel; click; tutorial step 1.
  void DeactivateFirstActivateSecond();
  /// Step 2: third panel; click; tutorial step 2.
  void DeactivateSecondACtivateThird();
  /// Step 3: everything hidden; release after 0.2 s of game time; click; tutorial step 3;
  /// what comes after the steps shown.
  void DeactivateThirdAndThePainter();

 private:
  AimHold aimHold_;
  bool started_ = false;
};

}  // namespace pindrelle
