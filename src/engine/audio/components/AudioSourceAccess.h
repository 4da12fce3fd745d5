#pragma once
// The engine's side of an AudioSource: its voice on the audio system, and the system's way
// into it to push volume changes.
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "platform/Audio.h"

namespace pd {

namespace engine {
class AudioSystem;
}

struct AudioSource::Voice {
  int index = -1;                         // the device voice, made on the first play
  float appliedVolume = 1.0f;             // the volume last handed to the device
  engine::AudioSystem* system = nullptr;  // the system that gave the voice
  std::weak_ptr<char> systemLife;         // expires with that system

  /// A voice made by a system that still runs.
  bool Live() const { return index >= 0 && !systemLife.expired(); }
};

struct AudioSourceAccess {
  /// The source's voice on the current audio system (made on the first play), or -1 when
  /// the run has no audio system.
  static int CurrentVoice(AudioSource& source);
  /// Hands the source's volume to the device when a field write changed it since the last push.
  static void PushVolume(AudioSource& source, engine::AudioDevice& device) {
    AudioSource::Voice& voice = *source.voice_;
    if (voice.index < 0 || source.volume == voice.appliedVolume) return;
    device.SetVolume(voice.index, source.volume);
    voice.appliedVolume = source.volume;
  }
};

}  // namespace pd
