/*
 * Counts occasions towards an interstitial and shows it once the count is full and ads are
 * allowed.
 */
#include "level/InterstitialRule.h"

#include "common/StoredKeys.h"
#include "platform/Random.h"
#include "platform/VideoAds.h"
#include "playerdata/NoAdsHandler.h"

namespace pindrelle {

bool InterstitialsAllowed() { return NoAdsHandler::noAdsTimer <= 0.0f && Read(kShowAds) != "false"; }

void InterstitialOccasion(std::int32_t& counter, std::int32_t threshold, int minStep, int maxStep,
                          std::string_view placement) {
  // Threshold 3, steps of 2: 0, 2, 4, then the third occasion shows.
  if (counter < threshold) {
    counter += pd::Random::Range(minStep, maxStep + 1);
    return;
  }
  if (!InterstitialsAllowed()) return;
  pd::VideoAds::Installed().Show(placement);
  counter = 0;
}

}  // namespace pindrelle
