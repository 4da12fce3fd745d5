// The audio/ behaviours the scene files may name, one line each.
#include "GameTypes.h"
#include "audio/AdjustMusicVolume.h"
#include "audio/AdjustSFXVolume.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "platform/Fields.h"

namespace pindrelle {

void RegisterAudioTypes() {
  pd::RegisterType(pd::TypeOf<SoundManager>());
  pd::RegisterType(pd::TypeOf<MusicManager>());
  pd::RegisterType(pd::TypeOf<AdjustMusicVolume>());
  pd::RegisterType(pd::TypeOf<AdjustSFXVolume>());
}

}  // namespace pindrelle
