#pragma once
// The interstitial of a loss: counted per occasion, shown when the count has reached its
// threshold and the player is not free of ads (see level/InterstitialRule.h).
#include <cstdint>

#include "level/LossOccasion.h"
#include "platform/Behaviour.h"

namespace pindrelle {

class OnLossInterstitial : public pd::Registered<OnLossInterstitial, LossOccasion> {
 public:
  static constexpr const char* kTypeName = "OnLossInterstitial";
  static constexpr const char* kPlacement = "InterstitialAfterLoosing";

  std::int32_t NumberOfTimesBeforeAd = 2;            ///< the threshold (set in the scene)
  static inline std::int32_t numberOfTimesLost = 0;  ///< occasions counted this run; never stored

  static void Describe(pd::Fields<OnLossInterstitial>& f);

  /// One occasion: counts a step of 1 to 4 at random, or shows the placement.
  void ShowInterstitialOnLoss() override;
};

}  // namespace pindrelle
