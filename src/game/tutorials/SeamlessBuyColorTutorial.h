#pragma once
// The buy-colour tutorial: five panels stepped by taps once it has waited 3 s, walking the
// player through buying the red colour in the pause menu (the money topped up to 200 so the
// first purchase succeeds) and choosing it; the aim is held from 1.72 s until the end.
#include "platform/Behaviour.h"
#include "shop/IsColorLocked.h"
#include "shot/ChooseThisColor.h"
#include "tutorials/AimHold.h"
#include "tutorials/ColorShopPanels.h"
#include "tutorials/RedColourOffer.h"
#include "tutorials/TutorialPanels.h"

namespace pindrelle {

class SeamlessBuyColorTutorial : public pd::BehaviourOf<SeamlessBuyColorTutorial>, public ColorShopPanels {
 public:
  static constexpr const char* kTypeName = "SeamlessBuyColorTutorial";
  /// Game seconds from the activation until taps count.
  static constexpr double kTapsAfterSeconds = 3.0;
  /// Game seconds from the activation to the hold.
  static constexpr double kHoldDelaySeconds = 1.72;
  /// Money of at most this is raised to it before the purchase (coins).
  static constexpr int kMoneyTopUp = 200;

  // The panels, the painter and the pause menu: ColorShopPanels.
  bool canGoThroughTutorial = false;          ///< taps are accepted (not cleared by a later activation)
  pd::Ref<IsColorLocked> isColorRedLocked;    ///< the red colour's lock, found by its tile's tag
  pd::Ref<ChooseThisColor> _chooseThisColor;  ///< the red colour's choice button, found by its tag

  static void Describe(pd::Fields<SeamlessBuyColorTutorial>& f);

  /// Starts over at every activation: the wait, the hold, the first panel.
  void OnEnable() override;
  /// A tap takes the step of the first shown panel; with none shown, the skip.
  void OnFrame() override;

  /// The purchase step, then the release.
  void SkipTutorial();
  /// Hides the second panel, shows the third; click (bound in the scene).
  void SecondDeactivateThirdActivate();
  /// Tap step 1: pause menu opened; second panel; click.
  void FirstDeactivateAndOpenPauseSecondActivate();
  /// Tap step 2: money topped up to 200, the red colour bought when the money covers it; third panel; click.
  void SeconddDeactivateBuyRedColorThirdActivate();
  /// Tap step 3: fourth panel; click (the pause menu stays open).
  void ThirdDeactivateResumeForthActivate();
  /// Tap step 4: pause menu closed; fifth panel; click (the painter stays).
  void ForthAndPainterDeactivate();
  /// Tap step 5: the red colour chosen; panel and painter hidden; release; click.
  void FifthAndPainterDeactivate();

 private:
  void CanAim();
  void TellTheOffer();
  void TellTheOutcome(const RedColourOffer::Offer& offer);

  AimHold aimHold_;
  TutorialPanels::TapCatcher tapCatcher_;  // no press goes past the panels while they wait for taps
  bool releasing_ = false;                 // the release is under way: taps step no more
};

}  // namespace pindrelle
