#pragma once
// Ties the scroll bar on its own object to the music volume: it starts at the current
// volume, and every frame its value becomes the volume.
#include "audio/MusicManager.h"
#include "platform/Behaviour.h"
#include "platform/UiScrollbar.h"

namespace pindrelle {

class AdjustMusicVolume : public pd::BehaviourOf<AdjustMusicVolume> {
 public:
  static constexpr const char* kTypeName = "AdjustMusicVolume";
  static void Describe(pd::Fields<AdjustMusicVolume>& f);

  void OnStart() override;
  void OnFrame() override;

 private:
  pd::Ref<MusicManager> _musicManager;
  pd::Ref<pd::Scrollbar> _scrollBar;
  float _currentMusicVolume = 0.0f;
};

}  // namespace pindrelle
