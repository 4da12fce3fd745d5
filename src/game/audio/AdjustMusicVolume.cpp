/*
 * OnStart copies the manager's volume into the bar before OnFrame copies the bar's value back;
 * without that first step the bar's own value would overwrite the volume.
 */
#include "audio/AdjustMusicVolume.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

namespace pindrelle {

void AdjustMusicVolume::Describe(pd::Fields<AdjustMusicVolume>& f) {
  f.Field("_musicManager", &AdjustMusicVolume::_musicManager)
      .Field("_scrollBar", &AdjustMusicVolume::_scrollBar)
      .Field("_currentMusicVolume", &AdjustMusicVolume::_currentMusicVolume);
}

void AdjustMusicVolume::OnStart() {
  _scrollBar = Object().GetComponent<pd::Scrollbar>();
  _musicManager = pd::FindOfType<MusicManager>();
  // With no manager the bar keeps its value and OnFrame does nothing.
  if (!_musicManager) return;
  _currentMusicVolume = _musicManager->CurrentMusicVolume();
  if (_scrollBar) _scrollBar->SetValue(_currentMusicVolume);
}

void AdjustMusicVolume::OnFrame() {
  if (_scrollBar && _musicManager) _musicManager->MusicVolumeAdjustment(_scrollBar->value);
}

}  // namespace pindrelle
