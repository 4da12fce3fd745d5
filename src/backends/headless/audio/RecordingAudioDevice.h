#pragma once
// The headless audio device: no sound, every Play written down for tests and the automation
// protocol's event log; voices play for their clip's length of real time as frames pass.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceClock.h"

namespace pd::headless {

/// One call of Play, as it was made.
struct PlayRecord {
  int voice = 0;
  std::string clip;     ///< the clip's name
  float volume = 1.0f;  ///< 0..1, after clamping
  bool loop = false;
};

class RecordingAudioDevice final : public engine::AudioDevice {
 public:
  int CreateVoice() override;
  void Play(int voice, const engine::ClipData& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void Update(float realDeltaSeconds) override;

  /// The voice's current volume, 0..1.
  float Volume(int voice) const;
  /// The plays kept between two drains: a run that never drains keeps only the latest.
  static constexpr std::size_t kKeptPlays = 1024;
  /// Every Play since the last call (at most the latest kKeptPlays), oldest first; the record
  /// is then empty.
  std::vector<PlayRecord> DrainPlays();

 private:
  engine::VoiceClock clock_;
  std::vector<float> volumes_;
  std::vector<PlayRecord> plays_;
};

}  // namespace pd::headless
