#pragma once
// The colour list: eight tiles, colour 0 always owned, every locked colour at the same price,
// the price of the next colour read from a table indexed by the number of colours owned.
#include <cstdint>
#include <optional>
#include <vector>

#include "common/ColourSymbols.h"
#include "platform/Behaviour.h"
#include "platform/UiImage.h"

namespace pindrelle {

class BallUpgradesManager;
class IsColorLocked;

/// The next colour's price for `owned` colours, or nothing once all eight are owned (or the
/// table has no entry there).
std::optional<std::int32_t> NextColorPrice(const std::vector<std::int32_t>& colorPrice, std::int32_t owned);

class UpgradesList : public pd::BehaviourOf<UpgradesList> {
 public:
  static constexpr const char* kTypeName = "UpgradesList";

  /// Colours owned, colour 0 counted: 1 on a fresh profile; run-wide, reloaded from the store.
  static inline std::int32_t amountOfColorsBought = 1;
  /// The number of colours.
  static constexpr std::int32_t colorFieldLength = kColourCount;

  pd::Ref<BallUpgradesManager> _ballUpgradesManager;
  std::vector<pd::Ref<pd::Image>> colorImage;                          ///< the eight tile templates, in colour order
  /// The next colour's price by colours owned: the game's one colour price table (a scene may
  /// set its own); each colour costs twice the one before.
  std::vector<std::int32_t> colorPrice{0, 200, 400, 800, 1600, 3200, 6400, 12800};
  std::vector<pd::Ref<IsColorLocked>> childObjectsIsLockedScript;      ///< the eight tiles made

  static void Describe(pd::Fields<UpgradesList>& f);

  /// Loads the colour count, makes the eight tiles, prices them.
  void OnStart() override;

  /// Prices every tile, shows its lock and tag, stores the next price, refreshes the upgrade buttons.
  void HandleEachColor();
};

}  // namespace pindrelle
