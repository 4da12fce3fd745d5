#pragma once
// The automation protocol's answers for the video ad service's stand-in: the words after
// `service ads`.
#include <string>
#include <vector>

#include "services/ads/LocalVideoAds.h"

namespace pd::services {

/// Carries out `ready PLACEMENT`, `finish`, `skip`, `fail` or `error TEXT` on the stand-in.
/// Throws std::invalid_argument saying what was expected, std::logic_error when no video is on screen.
void RunAdsCommand(LocalVideoAds& service, const std::vector<std::string>& words);

}  // namespace pd::services
