#pragma once
// The interstitial of a retry: counted per occasion, shown when the count has reached its
// threshold and the player is not free of ads (see level/InterstitialRule.h).
#include <cstdint>

#include "platform/Behaviour.h"

namespace pindrelle {

class OnRetryInterstitial : public pd::BehaviourOf<OnRetryInterstitial> {
 public:
  static constexpr const char* kTypeName = "OnRetryInterstitial";
  static constexpr const char* kPlacement = "InterstitialOnRetry";

  std::int32_t NumberOfTimesBeforeAd = 2;               ///< the threshold (set in the scene)
  static inline std::int32_t numberOfTimesClicked = 0;  ///< occasions counted this run; never stored

  static void Describe(pd::Fields<OnRetryInterstitial>& f);

  /// One occasion: counts a step of 1 to 4 at random, or shows the placement.
  void ShowInterstitialOnRetry();
};

}  // namespace pindrelle
