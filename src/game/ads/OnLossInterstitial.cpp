/*
 * Hands each loss to the shared interstitial rule with a step range of 1 to 4. The counter is
 * static, so it carries on across scene loads.
 */
#include "ads/OnLossInterstitial.h"

#include "level/InterstitialRule.h"

namespace pindrelle {

void OnLossInterstitial::Describe(pd::Fields<OnLossInterstitial>& f) {
  f.Field("NumberOfTimesBeforeAd", &OnLossInterstitial::NumberOfTimesBeforeAd)
      .Static("numberOfTimesLost", &numberOfTimesLost);
  f.Operation("ShowInterstitialOnLoss", &OnLossInterstitial::ShowInterstitialOnLoss);
}

void OnLossInterstitial::ShowInterstitialOnLoss() {
  InterstitialOccasion(numberOfTimesLost, NumberOfTimesBeforeAd, 1, 4, kPlacement);
}

}  // namespace pindrelle
