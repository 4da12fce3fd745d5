/*
 * Hands each retry to the shared interstitial rule with a step range of 1 to 4. Its static counter
 * is separate from those of losses and wins.
 */
#include "ads/OnRetryInterstitial.h"

#include "level/InterstitialRule.h"

namespace pindrelle {

void OnRetryInterstitial::Describe(pd::Fields<OnRetryInterstitial>& f) {
  f.Field("NumberOfTimesBeforeAd", &OnRetryInterstitial::NumberOfTimesBeforeAd)
      .Static("numberOfTimesClicked", &numberOfTimesClicked);
  f.Operation("ShowInterstitialOnRetry", &OnRetryInterstitial::ShowInterstitialOnRetry);
}

void OnRetryInterstitial::ShowInterstitialOnRetry() {
  InterstitialOccasion(numberOfTimesClicked, NumberOfTimesBeforeAd, 1, 4, kPlacement);
}

}  // namespace pindrelle
