/*
 * Walks the player through buying and choosing red, using the shown panel as the only record of
 * progress. OnFrame turns an accepted tap into the step of the first shown panel: open the pause
 * menu, top up and buy, move on, close the menu, choose red. The texts of the second, third and
 * fifth panels are written from a RedColourOffer before those panels appear, so they match the
 * player's coins and ownership. The last step and the skip both finish in CanAim, which releases
 * the aim, closes the menu and switches the object off.
 */
#include "tutorials/SeamlessBuyColorTutorial.h"

#include <string>

#include "common/StoredKeys.h"
#include "tutorials/ColorShopSteps.h"
#include "tutorials/RedColourOffer.h"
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
  // Cleared here because CanAim leaves it set, and a reactivated tutorial would otherwise ignore
  // every tap.
  releasing_ = false;
  StartRoutine(TutorialPanels::AcceptAfter(kTapsAfterSeconds, canGoThroughTutorial));
  StartRoutine(aimHold_.Hold(kHoldDelaySeconds, AimHold::Form::WithReclosures));
  TutorialPanels::ShowFirstOnly(Panels());
  TutorialPanels::SetShown(painter, true);
}

void SeamlessBuyColorTutorial::OnFrame() {
  // The releasing_ test matters after the fifth step: no panel is shown then, so another tap would
  // fall to the default case and run the purchase step again.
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
  // Skipping still runs the top-up and the purchase, so a player who leaves early does not miss
  // them.
  SeconddDeactivateBuyRedColorThirdActivate();
  CanAim();
}

void SeamlessBuyColorTutorial::SecondDeactivateThirdActivate() { TutorialPanels::Advance(secondTask, thirdTask); }

void SeamlessBuyColorTutorial::FirstDeactivateAndOpenPauseSecondActivate() {
  // The text is written while the second panel is still hidden, so the player never sees it
  // change.
  TellTheOffer();
  TutorialPanels::SetShown(firstTask, false);
  ColorShopSteps::OpenPauseMenu(pauseMenuScript, kTypeName);
  TutorialPanels::SetShown(secondTask, true);
  TutorialPanels::Click();
}

void SeamlessBuyColorTutorial::SeconddDeactivateBuyRedColorThirdActivate() {
  // The balance is raised to 200, not increased by 200: 50 becomes 200, 200 stays 200 and 201 is
  // left alone.
  if (Read(kPlayerCurrentMoney) <= kMoneyTopUp) Write(kPlayerCurrentMoney, kMoneyTopUp);
  isColorRedLocked = ColorShopSteps::RedColorTile();
  // Judged after the top-up and before the unlock, so the offer uses the balance and price that
  // the purchase meets.
  TellTheOutcome(RedColourOffer::For(isColorRedLocked, Read(kPlayerCurrentMoney)));
  TutorialPanels::SetShown(secondTask, false);
  // Called whatever the outcome was; the offer only selects the words on the panels.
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

// The gift panel says what the next tap will do: top the coins up and buy red, buy red with
// the coins held, or buy nothing, because red is owned already or dearer than the coins.
void SeamlessBuyColorTutorial::TellTheOffer() {
  using RedColourOffer::Outcome;
  const std::int32_t money = Read(kPlayerCurrentMoney);
  // Strictly below, unlike the top-up's own test: at exactly 200 that write changes nothing, so no
  // gift is announced.
  const bool gift = money < kMoneyTopUp;
  // Uses the balance the next tap will leave before buying. With 50 coins and a price of 120, the
  // offer is judged on 200 and gives Buys, where 50 alone would give TooDear.
  const RedColourOffer::Offer offer = RedColourOffer::For(ColorShopSteps::RedColorTile(), gift ? kMoneyTopUp : money);
  const std::string price = std::to_string(offer.price);
  switch (offer.outcome) {
    case Outcome::Buys:
      if (gift) {
        RedColourOffer::Tell(secondTask, "A gift", "Here are coins for your first colour. Tap to buy red.");
      } else {
        RedColourOffer::Tell(
            secondTask, "Buy red",
            "Red costs " + price + " coins and you have " + std::to_string(money) + ". Tap to buy red.");
      }
      break;
    case Outcome::Owned:
      RedColourOffer::Tell(secondTask, "Red is yours",
                           gift ? "You own red already. Here are coins towards your next colour."
                                : "You own red already: there is nothing to buy.");
      break;
    case Outcome::TooDear:
      // offer.money already includes a gift: with 50 coins and a price of 300 the text says 200,
      // the balance after the next tap.
      RedColourOffer::Tell(
          secondTask, "Red costs " + price,
          "Red costs " + price + " coins and you have " + std::to_string(offer.money) + ". Your wins earn the rest.");
      break;
    case Outcome::NoTile:
      RedColourOffer::Tell(secondTask, "Colours", "Colours are for sale in the pause menu of every level.");
      break;
  }
}

// The panels after the purchase say what came of it: red is the player's, or it has to wait.
void SeamlessBuyColorTutorial::TellTheOutcome(const RedColourOffer::Offer& offer) {
  using RedColourOffer::Outcome;
  // Both cases leave red with the player, so they share the same texts.
  if (offer.outcome == Outcome::Buys || offer.outcome == Outcome::Owned) {
    // No button text is passed here, so Tell leaves the panel's Next label as it is.
    RedColourOffer::Tell(thirdTask, "Red is yours", "It is in your colour list now, for every level.");
    RedColourOffer::Tell(fifthTask, "Red balls", "Tap, and your next balls are red.");
    return;
  }
  // Reached for TooDear and NoTile; only TooDear has a real price to quote, since NoTile carries
  // 0.
  RedColourOffer::Tell(thirdTask, "Red can wait",
                       offer.outcome == Outcome::TooDear ? "Buy it in the pause menu once your wins have earned " +
                                                               std::to_string(offer.price) + " coins."
                                                         : "Buy colours in the pause menu of any level.");
  RedColourOffer::Tell(fifthTask, "Your colour", "Tap, and your balls keep the colour they have.");
}

// Resumes even when the pause menu is closed already, opens the gate, and the object goes.
void SeamlessBuyColorTutorial::CanAim() {
  tapCatcher_.Release();
  // Must be set before the delayed release starts, so that taps during the wait cannot step a
  // panel.
  releasing_ = true;
  // Timed on the real clock because a skip can come while the pause menu is open, when a game-time
  // delay might never run out.
  StartRoutine(aimHold_.Release(kReleaseDelayRealSeconds, AimHold::Clock::Real, [this] {
    ColorShopSteps::ClosePauseMenu(pauseMenuScript, kTypeName);
    Object().SetActive(false);
  }));
}

}  // namespace pindrelle
