#pragma once
// The one table of the player's stored data: every key with its type and the default its
// readers supply, and the keys composed at run time. Readers call Read(key) at every use and
// writers Write(key, value) right after the change; nothing is cached here.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Prefs.h"

namespace pindrelle {

/// An integer key and the default a reader gets while it was never written.
struct IntKey {
  std::string_view name;
  std::int32_t defaultValue = 0;
};
/// A float key and its reader's default.
struct FloatKey {
  std::string_view name;
  float defaultValue = 0.0f;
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
};

// Money, gems and the leaderboard total.
inline constexpr IntKey kPlayerCurrentMoney{"PlayerCurrentMoney", 0};        ///< coins
inline constexpr IntKey kGemAmount{"GemAmount", 0};                          ///< gems
inline constexpr IntKey kTotalScoreLeaderboard{"TotalScoreLeaderboard", 0};  ///< total reported to the leaderboard

// Colours bought and the shop's prices.
/// Colours owned, the free first one counted; also where the next colour's price stands.
inline constexpr IntKey kAmountOfColorsBought{"AmountOfColorsBought", 1};
inline constexpr IntKey kCurrentColorPrice{"CurrentColorPrice", 200};  ///< coins for the next colour
inline constexpr IntKey kBouncinessPrice{"BouncinessPrice", 500};      ///< coins for the next bounciness upgrade
inline constexpr IntKey kBouncesPrice{"BouncesPrice", 400};            ///< coins for the next bounces upgrade
inline constexpr IntKey kSpeedPrice{"SpeedPrice", 600};                ///< coins for the next speed upgrade

// Ball upgrades.
inline constexpr IntKey kBouncinessUpgradeStage{"BouncinessUpgradeStage", 0};  ///< bounciness upgrades bought
inline constexpr IntKey kBouncesUpgradeStage{"BouncesUpgradeStage", 0};        ///< bounces upgrades bought
inline constexpr IntKey kSpeedUpgradeStage{"SpeedUpgradeStage", 0};            ///< speed upgrades bought
inline constexpr FloatKey kBouncinessUpgrade{"BouncinessUpgrade", 0.5f};       ///< bounciness of the ball's material
inline constexpr IntKey kNumberOfBounces{"NumberOfBounces", 4};                ///< bounces a launched ball makes
/// The ball's scale, read by the shot controller and the upgrade shop alike: 15 while never
/// written, so the first bounces upgrade grows the ball to 15.5.
inline constexpr FloatKey kBallSize{"BallSize", 15.0f};
inline constexpr FloatKey kBallMass{"BallMass", 10.0f};          ///< kg of the ball's rigid body
inline constexpr IntKey kChosenBallTrail{"ChosenBallTrail", 0};  ///< number of the selected trail
/// 1 when every ball colour carries its own symbol (balls, aiming marker, painted objects).
inline constexpr IntKey kColourSymbols{"ColourSymbols", 0};
/// 1 when the aim shows the long line: the predicted path on to its first contact, and a ring there.
inline constexpr IntKey kLongAimLine{"LongAimLine", 0};

// The daily reward and the daily free-gems video: local dates as day 1..31, month 1..12, year.
inline constexpr IntKey kDailyRewardAmount{"DailyRewardAmount", 1};  ///< gems of the next daily reward, 1..7
inline constexpr IntKey kDayOfReward{"DayOfReward", 0};
inline constexpr IntKey kMonthOfReward{"MonthOfReward", 0};
inline constexpr IntKey kYearOfReward{"YearOfReward", 0};
inline constexpr IntKey kDayOfAdReward{"DayOfAdReward", 0};
inline constexpr IntKey kMonthOfAdReward{"MonthOfAdReward", 0};
inline constexpr IntKey kYearOfAdReward{"YearOfAdReward", 0};

// Consent and the ad-free purchase.
inline constexpr IntKey kHasAcceptedTermsAndPrivacyPolica{"HasAcceptedTermsAndPrivacyPolica", 0};  ///< 1 once accepted
/// "false" once an ad-free bundle was bought; readers compare with "false" exactly.
inline constexpr TextKey kShowAds{"ShowAds", "true"};

/// A level's best score, by its number: "Level{n}HS", default 0.
ComposedIntKey LevelHighScoreKey(int levelNumber);
/// A level's best score, by its scene (or level button) name: the name followed by "HS".
ComposedIntKey HighScoreKeyOf(std::string_view sceneName);
/// 1 when level n may be played: "Level{n}Lock", default 0.
ComposedIntKey LevelLockKey(int levelNumber);
/// 1 when the colour of that tile object is owned: "Selectable" followed by the tile's name.
ComposedIntKey SelectableKeyOf(std::string_view colorObjectName);
/// 1 when ball colour k is owned: "SelectableColor{k}(Clone)", default 0.
ComposedIntKey SelectableColorKey(int colorNumber);
/// 1 when trail t is owned: "TrailLock{t}", default 0.
ComposedIntKey TrailLockKey(int trailNumber);

/// The stored value, or the key's default when it was never written.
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
