#pragma once
// The interstitial of a win (the endpoint keeps its own counter of the same rule): counted per
// occasion, shown when the count has reached its threshold and the player is not free of ads
// (see level/InterstitialRule.h).
#include <cstdint>

#include "platform/Behaviour.h"

namespace pindrelle {

class OnWinInterstitial : public pd::BehaviourOf<OnWinInterstitial> {
 public:
  static constexpr const char* kTypeName = "OnWinInterstitial";
  static constexpr const char* kPlacement = "InterstitialOnWin";

  std::int32_t NumberOfTimesBeforeAd = 5;           ///< the threshold (set in the scene)
  static inline std::int32_t numberOfTimesWon = 0;  ///< occasions counted this run; never stored

  static void Describe(pd::Fields<OnWinInterstitial>& f);

  /// One occasion: counts a step of 1 to 2 at random, or shows the placement.
  void ShowInterstitialOnWin();
};

}  // namespace pindrelle
