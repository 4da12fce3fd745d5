#include "tutorials/SeamlessBuyColorTutorial.h"

#include "playerdata/StoredKeys.h"
#include "tutorials/ColorShopSteps.h"
#include "tutorials/TutorialPanels.h"

namespace pindrelle {

namespace {
// Real seconds: game time may stand at 0 while the pause menu is open.
constexpr double kReleaseDelayRealSeconds = 0.1;
}  // namespace

void SeamlessBuyColorTutorial::Describe(pd::Fields<SeamlessBuyColorTutorial>& f) {
  DescribePanels(f);
  f.Field("canGoThroughTutorial", &SeamlessBuyColorTutorial::canGoThroughTutorial)
      .Field("isColorRedLocked", &SeamlessBuyColorTutorial::isColorRedLocked)
      .Field("_chooseThisColor", &SeamlessBuyColorTutorial::_chooseThisColor);
  f.Operation("SkipTutorial", &SeamlessBuyColorTutorial::SkipTutorial)
      .Operation("SecondDeactivateThirdActivate", &SeamlessBuyColorTutorial::SecondDeactivateThirdActivate)
      .Operation("FirstDeactivateAndOpenPauseSecondActivate",
                 &SeamlessBuyColorTutorial::FirstDeactivateAndOpenPauseSecondActivate)
      .Operation("SeconddDeactivateBuyRedColorThirdActivate",
                 &SeamlessBuyColorTutorial::SeconddDeactivateBuyRedColorThirdActivate)
      .Operation("ThirdDeactivateResumeForthActivate", &SeamlessBuyColorTutorial::ThirdDeactivateResumeForthActivate)
      .Operation("ForthAndPainterDeactivate", &SeamlessBuyColorTutorial::ForthAndPainterDeactivate)
      .Operation("FifthAndPainterDeactivate", &SeamlessBuyColorTutorial::FifthAndPainterDeactivate);
}

void SeamlessBuyColorTutorial::OnEnable() {
  tapCatcher_.Catch(Object());
  releasing_ = false;
  StartRoutine(TutorialPanels::AcceptAfter(kTapsAfterSeconds, canGoThroughTutorial));
  StartRoutine(aimHold_.Hold(kHoldDelaySeconds, AimHold::Form::WithReclosures));
  TutorialPanels::ShowFirstOnly(Panels());
  TutorialPanels::SetShown(painter, true);
}

void SeamlessBuyColorTutorial::OnFrame() {
  if (!canGoThroughTutorial || releasing_ || !TutorialPanels::Tapped()) return;
  switch (TutorialPanels::FirstShown(Panels())) {
    case 0:
      FirstDeactivateAndOpenPauseSecondActivate();
      break;
    case 1:
      SeconddDeactivateBuyRedColorThirdActivate();
      break;
    case 2:
      ThirdDeactivateResumeForthActivate();
      break;
    case 3:
      ForthAndPainterDeactivate();
      break;
    case 4:
      FifthAndPainterDeactivate();
      break;
    default:
      SkipTutorial();
      break;
  }
}

void SeamlessBuyColorTutorial::SkipTutorial() {
  SeconddDeactivateBuyRedColorThirdActivate();
  CanAim();
}

void SeamlessBuyColorTutorial::SecondDeactivateThirdActivate() { TutorialPanels::Advance(secondTask, thirdTask); }

void SeamlessBuyColorTutorial::FirstDeactivateAndOpenPauseSecondActivate() {
  TutorialPanels::SetShown(firstTask, false);
  ColorShopSteps::OpenPauseMenu(pauseMenuScript, kTypeName);
  TutorialPanels::SetShown(secondTask, true);
  TutorialPanels::Click();
}

void SeamlessBuyColorTutorial::SeconddDeactivateBuyRedColorThirdActivate() {
  if (Read(kPlayerCurrentMoney) <= kMoneyTopUp) Write(kPlayerCurrentMoney, kMoneyTopUp);
  isColorRedLocked = ColorShopSteps::RedColorTile();
  TutorialPanels::SetShown(secondTask, false);
  ColorShopSteps::UnlockRedColor(isColorRedLocked);
  TutorialPanels::SetShown(thirdTask, true);
  TutorialPanels::Click();
}

void SeamlessBuyColorTutorial::ThirdDeactivateResumeForthActivate() { TutorialPanels::Advance(thirdTask, forthTask); }

void SeamlessBuyColorTutorial::ForthAndPainterDeactivate() {
  TutorialPanels::SetShown(forthTask, false);
  ColorShopSteps::ClosePauseMenu(pauseMenuScript, kTypeName);
  TutorialPanels::SetShown(fifthTask, true);
  TutorialPanels::Click();
}

void SeamlessBuyColorTutorial::FifthAndPainterDeactivate() {
  _chooseThisColor = ColorShopSteps::RedColorChoice();
  ColorShopSteps::ChooseRedColor(_chooseThisColor);
  TutorialPanels::SetShown(fifthTask, false);
  TutorialPanels::SetShown(painter, false);
  CanAim();
  TutorialPanels::Click();
}

// Resumes even when the pause menu is closed already, opens the gate, and the object goes.
void SeamlessBuyColorTutorial::CanAim() {
  tapCatcher_.Release();
  releasing_ = true;
  StartRoutine(aimHold_.Release(kReleaseDelayRealSeconds, AimHold::Clock::Real, [this] {
    ColorShopSteps::ClosePauseMenu(pauseMenuScript, kTypeName);
    Object().SetActive(false);
  }));
}

}  // namespace pindrelle
