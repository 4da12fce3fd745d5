#pragma once
// Ties the scroll bar on its own object to the effects volume (all three sound channels):
// it starts at the current volume, and every frame its value becomes the volume.
#include "platform/Behaviour.h"
#include "platform/UiScrollbar.h"

namespace pindrelle {

class AdjustSFXVolume : public pd::BehaviourOf<AdjustSFXVolume> {
 public:
  static constexpr const char* kTypeName = "AdjustSFXVolume";
  static void Describe(pd::Fields<AdjustSFXVolume>& f);

  void OnStart() override;
  void OnFrame() override;

 private:
  pd::Ref<pd::Scrollbar> _scrollBar;
  float _currentMusicVolume = 0.0f;
};

}  // namespace pindrelle
