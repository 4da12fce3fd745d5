#pragma once
// What the offer window says: a title and a line for each in-level reward it offers, and the
// note shown when the gems are too few for it.
#include <optional>
#include <string>
#include <string_view>

namespace pindrelle {

struct OfferWording {
  std::string title;
  std::string line;
};

/// The wording of the offer of a reward action ("ExtraBAllOnPause", "SkipLevel", ...); an
/// extra-ball offer names the balls it adds. Nothing for an unknown action.
std::optional<OfferWording> OfferWordingOf(std::string_view action, int extraBalls);

/// Why the gems button took nothing: how many gems are missing and where gems are sold.
std::string ShortOfGemsNote(int missingGems);

}  // namespace pindrelle
