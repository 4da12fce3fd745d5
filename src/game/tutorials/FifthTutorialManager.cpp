/*
 * Walks the player through buying a colour, one panel per button press. Each operation hides its
 * own panel and shows the next, and the pause menu opened by the first stays open until the fourth
 * closes it, so the steps must run in order. The third panel's text is written just before it
 * appears, from the red tile and the coins held. The aim hold started in OnEnable is undone by the
 * release in the last step.
 */
#include "tutorials/FifthTutorialManager.h"

#include <string>

#include "common/StoredKeys.h"
#include "tutorials/ColorShopSteps.h"
#include "tutorials/RedColourOffer.h"
#include "tutorials/TutorialPanels.h"

namespace pindrelle {

void FifthTutorialManager::Describe(pd::Fields<FifthTutorialManager>& f) {
  DescribePanels(f);
  f.Field("isColorRedLocked", &FifthTutorialManager::isColorRedLocked);
  f.Operation("FirstDeactivateAndOpenPauseSecondActivate",
              &FifthTutorialManager::FirstDeactivateAndOpenPauseSecondActivate)
      .Operation("SecondDeactivateThirdActivate", &FifthTutorialManager::SecondDeactivateThirdActivate)
      .Operation("ThirdDeactivateBuyRedColorForthActivate",
                 &FifthTutorialManager::ThirdDeactivateBuyRedColorForthActivate)
      .Operation("ForthDeactivateResumeFifthActivate", &FifthTutorialManager::ForthDeactivateResumeFifthActivate)
      .Operation("FifthAndPainterDeactivate", &FifthTutorialManager::FifthAndPainterDeactivate);
}

void FifthTutorialManager::OnEnable() {
  // The delay counts game time, which the first step stops by opening the pause menu. If that
  // button is pressed after 1.0 s, the hold lands 0.5 s after the fourth step resumes the game,
  // unless the last step's release drops it first.
  StartRoutine(aimHold_.Hold(kHoldDelaySeconds, AimHold::Form::Single));
  TutorialPanels::SetShown(painter, true);
  TutorialPanels::ShowFirstOnly(Panels());
}

void FifthTutorialManager::FirstDeactivateAndOpenPauseSecondActivate() {
  TutorialPanels::SetShown(firstTask, false);
  ColorShopSteps::OpenPauseMenu(pauseMenuScript, kTypeName);
  TutorialPanels::SetShown(secondTask, true);
  TutorialPanels::Click();
}

void FifthTutorialManager::SecondDeactivateThirdActivate() {
  // The text goes in before the panel is shown, so the player does not see it change.
  TellTheOffer();
  TutorialPanels::Advance(secondTask, thirdTask);
}

// The third panel says what its button will do: buy red at the price the pause menu asks,
// or nothing, because red is owned already or dearer than the coins held.
void FifthTutorialManager::TellTheOffer() {
  using RedColourOffer::Outcome;
  const RedColourOffer::Offer offer = RedColourOffer::For(ColorShopSteps::RedColorTile(), Read(kPlayerCurrentMoney));
  const std::string price = std::to_string(offer.price);
  switch (offer.outcome) {
    case Outcome::Buys:
      RedColourOffer::Tell(thirdTask, "Buy red", "Red is on sale in the colour list. It costs " + price + " coins.",
                           "BUY RED");
      break;
    case Outcome::Owned:
      // For an owned red, offer.price is the price of the next colour; kNotForSale there means no
      // colour is left to buy, so the text names no price.
      RedColourOffer::Tell(thirdTask, "Red is yours",
                           offer.price == IsColorLocked::kNotForSale
                               ? "You own red already, and every other colour too."
                               : "You own red already. The next colour costs " + price + " coins.",
                           "NEXT");
      break;
    // With a price of 200 and offer.money at 150, the panel says that red costs 200 coins and you
    // have 150.
    case Outcome::TooDear:
      RedColourOffer::Tell(
          thirdTask, "Red costs " + price,
          "Red costs " + price + " coins and you have " + std::to_string(offer.money) + ". Your wins earn the rest.",
          "NEXT");
      break;
    case Outcome::NoTile:
      RedColourOffer::Tell(thirdTask, "Colours", "Colours are for sale in the pause menu of every level.", "NEXT");
      break;
  }
}

void FifthTutorialManager::ThirdDeactivateBuyRedColorForthActivate() {
  // The tile is looked up at the press and may be null; UnlockRedColor then does nothing, and the
  // fourth panel follows whether or not red was bought.
  isColorRedLocked = ColorShopSteps::RedColorTile();
  TutorialPanels::SetShown(thirdTask, false);
  ColorShopSteps::UnlockRedColor(isColorRedLocked);
  TutorialPanels::SetShown(forthTask, true);
  TutorialPanels::Click();
}

void FifthTutorialManager::ForthDeactivateResumeFifthActivate() {
  TutorialPanels::SetShown(forthTask, false);
  ColorShopSteps::ClosePauseMenu(pauseMenuScript, kTypeName);
  TutorialPanels::SetShown(fifthTask, true);
  TutorialPanels::Click();
}

void FifthTutorialManager::FifthAndPainterDeactivate() {
  TutorialPanels::SetShown(fifthTask, false);
  TutorialPanels::SetShown(painter, false);
  // The release waits on game time, so it relies on the fourth step having closed the pause menu;
  // with time stopped the gate would stay closed.
  StartRoutine(aimHold_.Release(kReleaseDelaySeconds, AimHold::Clock::Game, {}));
  TutorialPanels::Click();
}

}  // namespace pindrelle
