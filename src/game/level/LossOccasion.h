#pragma once
// A loss as the level's referee reports it to the ads above it: ads/OnLossInterstitial, beside
// the referee, counts it and may show the loss interstitial.
#include "platform/Behaviour.h"

namespace pindrelle {

class LossOccasion : public pd::Behaviour {
 public:
  static constexpr const char* kTypeName = "LossOccasion";
  static void Describe(pd::Fields<LossOccasion>&) {}

  /// One loss: counted, or the interstitial shown.
  virtual void ShowInterstitialOnLoss() = 0;
};

}  // namespace pindrelle
