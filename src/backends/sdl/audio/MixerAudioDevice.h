#pragma once
// The sound-card audio device over SDL2_mixer: one mixer channel per voice. Without a
// usable audio device it goes on muted, keeping time like the headless device.
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace pd::sdl {

/// Only one may exist at a time: SDL2_mixer is process-wide.
class MixerAudioDevice final : public engine::AudioDevice {
 public:
  /// Opens the default audio device (44100 Hz, 16-bit, stereo, or what it offers instead).
  /// When it cannot, the device is muted and says why once on standard error.
  MixerAudioDevice();
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  /// True when no audio device could be opened: voices keep time but make no sound.
  bool IsMuted() const;

  int CreateVoice() override;
  /// Writes and converts the clip on a background thread (one clip at a time, from the first
  /// Update on), so that its Play neither stalls the frame nor leaves a gap; a Play before it
  /// is done moves it ahead of the clips still waiting, and starts once it is done.
  void Prepare(const engine::ClipData& clip) override;
  /// Converts each clip to the device's format the first time it is played, and keeps it.
  void Play(int voice, const engine::ClipData& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void Update(float realDeltaSeconds) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pd::sdl
