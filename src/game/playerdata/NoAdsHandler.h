#pragma once
// The ad-free time the player buys with gems: while it runs, no interstitial is shown. One
// instance lives for the whole run; it counts down in game time and shows the time left.
#include <cstdint>
#include <string>

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/UiText.h"

namespace pindrelle {

class GemManager;

/// "MM:SS" of the ad-free seconds left: minutes within the hour, seconds within the minute.
std::string AdFreeCountdown(float secondsLeft);

class NoAdsHandler : public pd::BehaviourOf<NoAdsHandler> {
 public:
  static constexpr const char* kTypeName = "NoAdsHandler";

  /// Ad-free seconds left (counted down in game time); 0 when the application starts, never stored.
  static inline float noAdsTimer = 0.0f;
  /// The live instance.
  static pd::Ref<NoAdsHandler> _instance;

  float timeAmount = 300.0f;      ///< seconds one purchase adds
  std::int32_t costOFAction = 10;  ///< gems one purchase costs
  pd::Ref<pd::Text> timerText;     ///< the countdown
  pd::Ref<pd::Animator> _timerAnimator;
  pd::Ref<GemManager> gemManager;
  std::string interval;  ///< the last countdown shown

  static void Describe(pd::Fields<NoAdsHandler>& f);

  /// The live instance; when none is recorded, the one found in the scene becomes it.
  static NoAdsHandler* Instance();

  /// Becomes the live instance, or hands this scene's timer display to it and goes.
  void OnWake() override;
  /// The ad-free clock.
  void OnFrame() override;

  /// Buys ad-free time with gems (purchases add up).
  void SetNoAdsTimer();

 private:
  void Become();
};

}  // namespace pindrelle
