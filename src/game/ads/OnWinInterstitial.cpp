/*
 * Hands each win to the shared interstitial rule. The step range is 1 to 2, so the count climbs
 * more slowly than for losses or retries.
 */
#include "ads/OnWinInterstitial.h"

#include "level/InterstitialRule.h"

namespace pindrelle {

void OnWinInterstitial::Describe(pd::Fields<OnWinInterstitial>& f) {
  f.Field("NumberOfTimesBeforeAd", &OnWinInterstitial::NumberOfTimesBeforeAd)
      .Static("numberOfTimesWon", &numberOfTimesWon);
  f.Operation("ShowInterstitialOnWin", &OnWinInterstitial::ShowInterstitialOnWin);
}

void OnWinInterstitial::ShowInterstitialOnWin() {
  InterstitialOccasion(numberOfTimesWon, NumberOfTimesBeforeAd, 1, 2, kPlacement);
}

}  // namespace pindrelle
