#pragma once
// What buying red would do right now, so that the colour tutorials say and offer what is
// true: red already owned, red on sale at the price the pause menu asks, or red dearer than
// the coins held. The purchase itself stays the colour list's (IsColorLocked::UnlockColor).
#include <cstdint>
#include <string>

#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "shop/IsColorLocked.h"

namespace pindrelle::RedColourOffer {

enum class Outcome {
  Buys,     ///< not owned, and the coins cover the price: the step buys red
  Owned,    ///< red is the player's already: the step buys nothing
  TooDear,  ///< not owned, and the price is above the coins: the step buys nothing
  NoTile,   ///< no red tile in this level: the step buys nothing
};

struct Offer {
  Outcome outcome = Outcome::NoTile;
  std::int32_t price = 0;  ///< the price of the next colour, as the pause menu shows it
  std::int32_t money = 0;  ///< the coins the purchase would meet
};

/// The offer of the red tile to a player holding `money` coins.
Offer For(const pd::Ref<IsColorLocked>& redColorTile, std::int32_t money);

/// Writes a panel's "Title" and "Body" texts and, when it has one, its "Next" button's label;
/// an empty text leaves that one as it is.
void Tell(const pd::Ref<pd::SceneObject>& panel, const std::string& title, const std::string& body,
          const std::string& button = {});

}  // namespace pindrelle::RedColourOffer
