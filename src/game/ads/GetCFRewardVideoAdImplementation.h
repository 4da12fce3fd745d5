#pragma once
// The money-bonus button: a finished video of its own placement adds bonusAmount coins.
#include <string>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/UiButton.h"
#include "platform/VideoAds.h"

namespace pindrelle {

class GetCFRewardVideoAdImplementation : public pd::BehaviourOf<GetCFRewardVideoAdImplementation>,
                                         public pd::VideoAdsListener {
 public:
  static constexpr const char* kTypeName = "GetCFRewardVideoAdImplementation";

  pd::Ref<pd::Button> myButton;             ///< the button on this object
  std::string myPlacementId = "GetMoreCF";  ///< its placement
  int bonusAmount = 0;                      ///< coins per video (set in the scene)
  bool willGetCF = false;                   ///< a video was asked for by this button

  static void Describe(pd::Fields<GetCFRewardVideoAdImplementation>& f);

  /// Interactable exactly while the placement is ready; listens until it goes.
  void OnStart() override;
  /// Shows the placement.
  void ShowRewardedVideoForCF();

  void OnAdReady(std::string_view placement) override;
  void OnAdFinished(std::string_view placement, pd::ShowResult result) override;
};

}  // namespace pindrelle
