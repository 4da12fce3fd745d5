#pragma once
// The ad-free timer button: buys ad-free time with gems, and hides once the permanent
// ad-free bundle was bought.
#include "platform/Behaviour.h"

namespace pindrelle {

class NoAdsHandler;

class SetTheTimer : public pd::BehaviourOf<SetTheTimer> {
 public:
  static constexpr const char* kTypeName = "SetTheTimer";

  pd::Ref<NoAdsHandler> _noAdsHandler;

  static void Describe(pd::Fields<SetTheTimer>& f);

  void OnStart() override;

  /// With 10 gems or more: the success sound and the purchase; otherwise the miss sound.
  void TimerConnection();
  /// Hides the button when the ad-free bundle was bought.
  void DisableIfPurchased();
};

}  // namespace pindrelle
