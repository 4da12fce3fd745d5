#pragma once
// The one table of the player's stored data: every key with its type, the default its readers
// supply and the range of values it may hold, and the keys composed at run time. Readers call
// Read(key) at every use and writers Write(key, value) right after the change; nothing is
// cached here. A stored number outside its key's range is damage (an edited or broken store):
// it reads as the key's default, with one warning, so that one bad value cannot wedge a level.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/Physics2D.h"
#include "platform/Prefs.h"

namespace pindrelle {

/// The values a stored number may hold: least to most, both included, or just above least
/// when leastExcluded (a mass of 0 is no mass). A NaN is in no range.
template <class V>
struct ValueRange {
  V least;
  V most;
  bool leastExcluded = false;
  constexpr bool Holds(V value) const { return (leastExcluded ? value > least : value >= least) && value <= most; }
};

inline constexpr std::int32_t kMostCount = std::numeric_limits<std::int32_t>::max();
/// Coins, gems, scores, prices: none or more.
inline constexpr ValueRange<std::int32_t> kAnyAmount{0, kMostCount};
/// Yes/no facts: 1 for yes, 0 for no.
inline constexpr ValueRange<std::int32_t> kYesOrNo{0, 1};
/// Upgrade stages: prices double with each one, and the twentieth still fits a 32-bit price.
inline constexpr ValueRange<std::int32_t> kUpgradeStages{0, 20};

/// An integer key, the default a reader gets while it was never written, and its range.
struct IntKey {
  std::string_view name;
  std::int32_t defaultValue = 0;
  ValueRange<std::int32_t> range = kAnyAmount;
};
/// A float key, its reader's default and its range.
struct FloatKey {
  std::string_view name;
  float defaultValue = 0.0f;
  ValueRange<float> range{0.0f, std::numeric_limits<float>::max()};
};
/// A text key and its reader's default.
struct TextKey {
  std::string_view name;
  std::string_view defaultValue;
};
/// An integer key whose name is built at run time (level, colour and trail keys).
struct ComposedIntKey {
  std::string name;
  std::int32_t defaultValue = 0;
  ValueRange<std::int32_t> range = kAnyAmount;
};

// Money, gems and the leaderboard total.
inline constexpr IntKey kPlayerCurrentMoney{"PlayerCurrentMoney", 0, kAnyAmount};  ///< coins
inline constexpr IntKey kGemAmount{"GemAmount", 0, kAnyAmount};                    ///< gems
/// The total reported to the leaderboard.
inline constexpr IntKey kTotalScoreLeaderboard{"TotalScoreLeaderboard", 0, kAnyAmount};

// Colours bought and the shop's prices.
/// Colours owned, the free first one counted; also where the next colour's price stands.
/// (The shop stops at the end of its colour table whatever the count.)
inline constexpr IntKey kAmountOfColorsBought{"AmountOfColorsBought", 1, {1, kMostCount}};
// Coins for the next colour, and for the next upgrade of each kind.
inline constexpr IntKey kCurrentColorPrice{"CurrentColorPrice", 200, kAnyAmount};
inline constexpr IntKey kBouncinessPrice{"BouncinessPrice", 500, kAnyAmount};
inline constexpr IntKey kBouncesPrice{"BouncesPrice", 400, kAnyAmount};
inline constexpr IntKey kSpeedPrice{"SpeedPrice", 600, kAnyAmount};

// Ball upgrades: the upgrades bought of each kind, and what they made of the ball.
inline constexpr IntKey kBouncinessUpgradeStage{"BouncinessUpgradeStage", 0, kUpgradeStages};
inline constexpr IntKey kBouncesUpgradeStage{"BouncesUpgradeStage", 0, kUpgradeStages};
inline constexpr IntKey kSpeedUpgradeStage{"SpeedUpgradeStage", 0, kUpgradeStages};
/// The bounciness of the ball's material, within what a material takes.
inline constexpr FloatKey kBouncinessUpgrade{"BouncinessUpgrade", 0.5f, {0.0f, pd::PhysicsMaterial2D::kMaxBounciness}};
/// Bounces a launched ball makes: at most 100, so that every ball stops in a playable time.
inline constexpr IntKey kNumberOfBounces{"NumberOfBounces", 4, {0, 100}};
/// The ball's scale (0.0001 to 10000, as a shape's scale may be), read by the shot controller
/// and the upgrade shop alike: 15 while never written, so the first bounces upgrade grows the
/// ball to 15.5.
inline constexpr FloatKey kBallSize{"BallSize", 15.0f, {0.0001f, 10000.0f}};
/// kg of the ball's rigid body, within what a body takes (a body of no mass does not move).
inline constexpr FloatKey kBallMass{"BallMass", 10.0f, {0.0f, pd::Rigidbody2D::kMostMass, true}};
inline constexpr IntKey kChosenBallTrail{"ChosenBallTrail", 0, kAnyAmount};  ///< number of the selected trail
/// 1 when every ball colour carries its own symbol (balls, aiming marker, painted objects).
inline constexpr IntKey kColourSymbols{"ColourSymbols", 0, kYesOrNo};
/// 1 when the aim shows the long line: the predicted path on to its first contact, and a ring there.
inline constexpr IntKey kLongAimLine{"LongAimLine", 0, kYesOrNo};

// The daily reward and the daily free-gems video: local dates as day 1..31, month 1..12, year
// (all 0 while never set).
inline constexpr IntKey kDailyRewardAmount{"DailyRewardAmount", 1, {1, 7}};  ///< gems of the next daily reward, 1..7
inline constexpr IntKey kDayOfReward{"DayOfReward", 0, {0, 31}};
inline constexpr IntKey kMonthOfReward{"MonthOfReward", 0, {0, 12}};
inline constexpr IntKey kYearOfReward{"YearOfReward", 0, {0, 9999}};
inline constexpr IntKey kDayOfAdReward{"DayOfAdReward", 0, {0, 31}};
inline constexpr IntKey kMonthOfAdReward{"MonthOfAdReward", 0, {0, 12}};
inline constexpr IntKey kYearOfAdReward{"YearOfAdReward", 0, {0, 9999}};

// Consent and the ad-free purchase.
/// 1 once the terms and privacy prompt was accepted.
inline constexpr IntKey kHasAcceptedTermsAndPrivacyPolica{"HasAcceptedTermsAndPrivacyPolica", 0, kYesOrNo};
/// "false" once an ad-free bundle was bought; readers compare with "false" exactly.
inline constexpr TextKey kShowAds{"ShowAds", "true"};

/// A level's best score, by its number: "Level{n}HS", default 0, none or more.
ComposedIntKey LevelHighScoreKey(int levelNumber);
/// A level's best score, by its scene (or level button) name: the name followed by "HS".
ComposedIntKey HighScoreKeyOf(std::string_view sceneName);
/// 1 when level n may be played: "Level{n}Lock", default 0, 0 or 1.
ComposedIntKey LevelLockKey(int levelNumber);
/// 1 when the colour of that tile object is owned: "Selectable" followed by the tile's name.
ComposedIntKey SelectableKeyOf(std::string_view colorObjectName);
/// 1 when ball colour k is owned: "SelectableColor{k}(Clone)", default 0, 0 or 1.
ComposedIntKey SelectableColorKey(int colorNumber);
/// 1 when trail t is owned: "TrailLock{t}", default 0, 0 or 1.
ComposedIntKey TrailLockKey(int trailNumber);
/// 1 once the store's purchase of that transaction id was granted: "PurchaseDelivered_{id}".
ComposedIntKey PurchaseDeliveredKey(std::string_view transactionId);

/// The stored value; the key's default when it was never written, or (with a warning, once
/// for each bad value) when the stored value lies outside the key's range.
std::int32_t Read(const IntKey& key);
std::int32_t Read(const ComposedIntKey& key);
float Read(const FloatKey& key);
std::string Read(const TextKey& key);

/// Alive around the writes of one event (a win, a reward): they are stored together, all or
/// none, when it ends.
using StoredTogether = pd::Prefs::WriteGroup;

/// Stores the value under the key at once.
void Write(const IntKey& key, std::int32_t value);
void Write(const ComposedIntKey& key, std::int32_t value);
void Write(const FloatKey& key, float value);
void Write(const TextKey& key, std::string_view value);

}  // namespace pindrelle
