#pragma once
// The second step tutorial: the quit-aiming zone explained on two panels stepped by their
// buttons; the aim is held until the last step.
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/UiImage.h"
#include "tutorials/AimHold.h"

namespace pindrelle {

class SecondTutorailManager : public pd::BehaviourOf<SecondTutorailManager> {
 public:
  static constexpr const char* kTypeName = "SecondTutorailManager";
  /// Game seconds from the start to the hold.
  static constexpr double kHoldDelaySeconds = 1.5;

  pd::Ref<pd::SceneObject> ouOfFrameTask;  ///< first panel (set in the scene)
  pd::Ref<pd::SceneObject> secondTask;     ///< second panel
  pd::Ref<pd::Image> painter;              ///< the painter; shown by the scene, hidden at the end

  static void Describe(pd::Fields<SecondTutorailManager>& f);

  /// Starts over at every activation: first panel, hold after 1.5 s.
  void OnEnable() override;

  /// Step 1: second panel; click.
  void DeactivateFirstActivateSecond();
  /// Step 2: panel and painter hidden; release after 0.2 s of game time; click.
  void DeactivateSecondAndPainter();

 private:
  AimHold aimHold_;
};

}  // namespace pindrelle
