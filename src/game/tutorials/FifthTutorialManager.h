#pragma once
// The fifth step tutorial: buying the red colour in the pause menu, five panels stepped by
// their buttons, the pause menu open from the first step to the fourth; the aim is held
// until the last step.
#include "platform/Behaviour.h"
#include "shop/IsColorLocked.h"
#include "tutorials/AimHold.h"
#include "tutorials/ColorShopPanels.h"

namespace pindrelle {

class FifthTutorialManager : public pd::BehaviourOf<FifthTutorialManager>, public ColorShopPanels {
 public:
  static constexpr const char* kTypeName = "FifthTutorialManager";
  /// Game seconds from the start to the hold.
  static constexpr double kHoldDelaySeconds = 1.5;

  // The panels, the painter and the pause menu: ColorShopPanels.
  pd::Ref<IsColorLocked> isColorRedLocked;  ///< the red colour's lock, found by its tile's tag

  static void Describe(pd::Fields<FifthTutorialManager>& f);

  /// Starts over at every activation: painter and first panel, hold after 1.5 s.
  void OnEnable() override;

  /// Step 1: pause menu opened; second panel; click.
  void FirstDeactivateAndOpenPauseSecondActivate();
  /// Step 2: third panel; click.
  void SecondDeactivateThirdActivate();
  /// Step 3: the red colour bought when the money covers it; fourth panel; click.
  void ThirdDeactivateBuyRedColorForthActivate();
  /// Step 4: pause menu closed; fifth panel; click.
  void ForthDeactivateResumeFifthActivate();
  /// Step 5: panel and painter hidden; release after 0.2 s of game time; click.
  void FifthAndPainterDeactivate();

 private:
  void TellTheOffer();

  AimHold aimHold_;
};

}  // namespace pindrelle
