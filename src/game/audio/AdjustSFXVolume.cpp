/*
 * The bar takes the effects volume at start and drives it every frame after that, through
 * SoundManager methods whose names say music.
 */
#include "audio/AdjustSFXVolume.h"

#include "audio/SoundManager.h"
#include "platform/SceneObject.h"

namespace pindrelle {

void AdjustSFXVolume::Describe(pd::Fields<AdjustSFXVolume>& f) {
  f.Field("_scrollBar", &AdjustSFXVolume::_scrollBar)
      .Field("_currentMusicVolume", &AdjustSFXVolume::_currentMusicVolume);
}

void AdjustSFXVolume::OnStart() {
  _scrollBar = Object().GetComponent<pd::Scrollbar>();
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  _currentMusicVolume = sound->CurrentMusicVolume();
  if (_scrollBar) _scrollBar->SetValue(_currentMusicVolume);
}

void AdjustSFXVolume::OnFrame() {
  if (!_scrollBar) return;
  // The instance is asked for each frame, so a manager that appears later is picked up.
  if (SoundManager* sound = SoundManager::Instance()) sound->MusicVolumeAdjustment(_scrollBar->value);
}

}  // namespace pindrelle
