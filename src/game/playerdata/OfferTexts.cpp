/*
 * Builds the offer window's wording from a reward action's name and a ball count, and the note for
 * gems that fall short. The counts are passed in; no stored data is read here.
 */
#include "playerdata/OfferTexts.h"

namespace pindrelle {

namespace {
constexpr const char* kHowToTake = "Watch a short video, or pay with gems";

std::string BallsText(int extraBalls) {
  return std::to_string(extraBalls) + (extraBalls == 1 ? " more ball" : " more balls");
}
}  // namespace

// Names are compared exactly, letter case included, so the spelling "ExtraBAll" must match the
// caller's string; an unmatched name gives nullopt.
std::optional<OfferWording> OfferWordingOf(std::string_view action, int extraBalls) {
  if (action == "ExtraBAllOnPause")
    return OfferWording{"MORE BALLS", "Get " + BallsText(extraBalls) + ".\n" + kHowToTake};
  if (action == "ExtraBAllOnGameLost")
    return OfferWording{"MORE BALLS", "Play on with " + BallsText(extraBalls) + ".\n" + kHowToTake};
  if (action == "SkipLevel")
    return OfferWording{"SKIP LEVEL", std::string("Pass this level and go on to the next.\n") + kHowToTake};
  if (action == "BoostScore")
    return OfferWording{"BONUS COINS", std::string("Get this level's score in coins once more.\n") + kHowToTake};
  return std::nullopt;
}

// A count of 1 reads "1 more is needed", 3 reads "3 more are needed".
std::string ShortOfGemsNote(int missingGems) {
  return "Not enough gems: " + std::to_string(missingGems) + (missingGems == 1 ? " more is" : " more are") +
         " needed.\nGems are sold in the SHOP: tap + beside your gems.";
}

}  // namespace pindrelle
