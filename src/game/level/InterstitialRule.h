#pragma once
// The rule every interstitial occasion follows (a loss, a retry, a win): a run-wide counter
// grows by a random step until it reaches its threshold; the next occasion then shows the
// placement and starts the count again, unless the player is free of ads: while the ad-free
// time runs the count stays, so the first occasion after it shows the ad at once, and once an
// ad-free bundle is bought ("ShowAds" = "false") no interstitial shows at all.
#include <cstdint>
#include <string_view>

namespace pindrelle {

/// True while no ad-free time runs and no ad-free bundle was bought.
bool InterstitialsAllowed();

/// One occasion: counter below threshold grows by a step drawn from minStep..maxStep (both
/// included, equal chances); otherwise, when interstitials are allowed, placement is shown and
/// counter is set to 0.
void InterstitialOccasion(std::int32_t& counter, std::int32_t threshold, int minStep, int maxStep,
                          std::string_view placement);

}  // namespace pindrelle
