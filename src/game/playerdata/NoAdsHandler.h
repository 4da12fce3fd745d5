#pragma once
// The ad-free time the player buys with gems: while it runs, no interstitial is shown.
// NOTE: only the run-wide timer so far, which the interstitial rules read; the purchase, the
// countdown and the single live instance come with the reward timers.
#include "platform/Behaviour.h"

namespace pindrelle {

class NoAdsHandler : public pd::BehaviourOf<NoAdsHandler> {
 public:
  static constexpr const char* kTypeName = "NoAdsHandler";

  /// Ad-free seconds left (counted down in game time); 0 when the application starts, never stored.
  static inline float noAdsTimer = 0.0f;

  /// The run-wide timer.
  static void Describe(pd::Fields<NoAdsHandler>& f) { f.Static("noAdsTimer", &noAdsTimer); }
};

}  // namespace pindrelle
