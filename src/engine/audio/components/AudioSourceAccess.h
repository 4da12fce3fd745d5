#pragma once
// The audio system's way into an AudioSource's voice and last pushed volume.
#include "engine/audio/AudioDevice.h"
#include "platform/Audio.h"

namespace pd {

struct AudioSourceAccess {
  /// Hands the source's volume to the device when a field write changed it since the last push.
  static void PushVolume(AudioSource& source, engine::AudioDevice& device) {
    if (source.voice_ < 0 || source.volume == source.appliedVolume_) return;
    device.SetVolume(source.voice_, source.volume);
    source.appliedVolume_ = source.volume;
  }
};

}  // namespace pd
