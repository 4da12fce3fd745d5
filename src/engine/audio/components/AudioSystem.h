#pragma once
// Ties the AudioSource components to the audio device: hands out voices, pushes volume
// changes made through fields, and lets the device's time pass once a frame (real time).
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"
#include "platform/Audio.h"

namespace pd::engine {

class AudioSystem final : public EngineSystem {
 public:
  /// The sources of the run play on `device` (headless: a recording one; a window: the mixer).
  /// Builds the run's clip library now, if it is not built yet, and lets the device prepare
  /// the clips written on demand (the songs).
  explicit AudioSystem(std::unique_ptr<AudioDevice> device);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The run's audio system, or nullptr (unit tests without sound: sources stay silent).
  static AudioSystem* Current();

  AudioDevice& Device() { return *device_; }
  /// The clips every AudioClip names.
  const ClipLibrary& Clips() const;

  /// A voice for `source`: one a gone source left, or a new one.
  int AcquireVoice(AudioSource& source);
  /// The voice goes silent and back to the free list.
  void ReleaseVoice(int voice);
  const LifeToken& Life() const { return life_; }

  /// Step 6: volumes changed since the last frame reach the device, then the device's real
  /// time passes (is-playing follows the clips' lengths in real time, not game time).
  void Advance(float gameDelta, float realDelta) override;

 private:
  void PushVolumes();

  std::unique_ptr<AudioDevice> device_;
  std::vector<Ref<AudioSource>> sources_;  // every source that holds a voice
  std::vector<int> freeVoices_;
  LifeToken life_;
};

}  // namespace pd::engine
