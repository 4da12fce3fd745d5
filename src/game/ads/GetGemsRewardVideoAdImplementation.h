#pragma once
// The daily free-gems video: one finished video of its own placement a day adds gemsAdded gems;
// the reward timer then switches the button off until the next day.
#include <string>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/UiButton.h"
#include "platform/VideoAds.h"

namespace pindrelle {

class GemManager;
class RewardTimer;

class GetGemsRewardVideoAdImplementation : public pd::BehaviourOf<GetGemsRewardVideoAdImplementation>,
                                           public pd::VideoAdsListener {
 public:
  static constexpr const char* kTypeName = "GetGemsRewardVideoAdImplementation";

  pd::Ref<pd::Button> myButton;           ///< the free-gems button (set in the scene)
  std::string myPlacementId = "GetGems";  ///< its placement
  int gemsAdded = 0;                      ///< gems per video (set in the scene)
  pd::Ref<GemManager> gemManager;         ///< the scene's gem display
  bool willGetGems = false;               ///< a video was asked for by this button
  pd::Ref<RewardTimer> _rewardTimer;      ///< the day check of the free video, found in the scene
  std::string _gameId;                    ///< the service's game id; the build setting when empty

  static void Describe(pd::Fields<GetGemsRewardVideoAdImplementation>& f);

  /// Finds the reward timer, binds the button, listens, starts the service.
  void OnStart() override;
  /// Shows "GetGems"; the standard ad-start event for store installs.
  void ShowRewardedVideoForGems();

  void OnAdReady(std::string_view placement) override;
  void OnAdError(std::string_view message) override;
  void OnAdFinished(std::string_view placement, pd::ShowResult result) override;
};

}  // namespace pindrelle
