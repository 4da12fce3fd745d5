#pragma once
// The offer window of an in-level reward: take it by watching a video or by paying gems.
// Either way the reward operation of the level's video rewards is called, told which. The
// window names the reward it offers, and says why when the gems are too few.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/AnalyticsParamsField.h"
#include "platform/Analytics.h"
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/UiText.h"

namespace pindrelle {

class GemManager;

/// The reward operation of the video rewards that an action text asks for, or nothing for
/// an unknown action.
std::optional<std::string_view> RewardOperationOf(std::string_view action);

class GemsOrLife : public pd::BehaviourOf<GemsOrLife> {
 public:
  static constexpr const char* kTypeName = "GemsOrLife";
  /// The behaviour the rewards are asked of, reached by its type name.
  static constexpr std::string_view kVideoAdsTypeName = "VideoAdImplementation";

  pd::Ref<pd::SceneObject> adImplementation;            ///< the object of the level's video rewards
  pd::Ref<pd::SceneObject> optionToWatchAdOrSpendGems;  ///< the offer window
  std::int32_t gemsToSpend = 0;                         ///< a reward's price in gems
  pd::Ref<GemManager> _gemManager;
  pd::Analytics::Params analyticsDataToSend;
  std::string buttonClicked;          ///< the action asked for
  bool watchAd = false;               ///< the player chose the video
  pd::Ref<pd::Text> offerTitle;       ///< the window's title, set to the reward offered
  pd::Ref<pd::Text> offerLine;        ///< the line under it: what the reward gives
  pd::Ref<pd::Text> shortOfGemsNote;  ///< shown when the gems button took nothing

  static void Describe(pd::Fields<GemsOrLife>& f);

  /// Hides the window, finds the gem display.
  void OnStart() override;

  /// Opens the offer for a reward action ("ExtraBAllOnPause", "SkipLevel", ...).
  void AdButton(std::string action);
  void WatchAd();
  void SpendGems();
  void ClosePopUp();

 private:
  bool CanGrant() const;
  void NameTheOffer();
  void SayTooFewGems();
  void Dispatch();
};

}  // namespace pindrelle
