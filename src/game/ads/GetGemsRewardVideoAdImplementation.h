#pragma once
// The daily free-gems video: one finished video of its own placement a day adds gemsAdded gems;
// the reward timer then switches the button off until the next day.
#include <string>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/UiButton.h"
#include "platform/VideoAds.h"

namespace pindrelle {

class GetGemsRewardVideoAdImplementation : public pd::BehaviourOf<GetGemsRewardVideoAdImplementation>,
                                           public pd::VideoAdsListener {
 public:
  static constexpr const char* kTypeName = "GetGemsRewardVideoAdImplementation";

  pd::Ref<pd::Button> myButton;           ///< the free-gems button (set in the scene)
  std::string myPlacementId = "GetGems";  ///< its placement
  int gemsAdded = 0;                      ///< gems per video (set in the scene)
  /// The scene's gem manager.
  /// NOTE: held as its object until the GemManager class exists; then a typed Ref.
  pd::Ref<pd::SceneObject> gemManager;
  bool willGetGems = false;  ///< a video was asked for by this button
  /// The day check of the free video.
  /// NOTE: held as its object until the RewardTimer class exists; then a typed Ref.
  pd::Ref<pd::SceneObject> _rewardTimer;
  std::string _gameId;  ///< the service's game id; the build setting when empty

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
