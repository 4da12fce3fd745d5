#pragma once
// The browser's sound: each voice plays its clip through Web Audio once the page has been
// touched (browsers start sound only then); until then, and without Web Audio, voices keep
// time silently as the headless ones do.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceClock.h"

namespace pd::web {

class WebAudioDevice final : public engine::AudioDevice {
 public:
  int CreateVoice() override;
  void Play(int voice, const engine::ClipData& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void Update(float realDeltaSeconds) override;

 private:
  engine::VoiceClock clock_;
  std::vector<float> volumes_;
};

}  // namespace pd::web
