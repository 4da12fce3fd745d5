#pragma once
// The browser's sound: each voice plays its clip through Web Audio once the page has been
// touched (browsers start sound only then). Until then voices keep time silently, as the
// headless ones do; what is still due to play at the first touch (the menu's song) starts
// then, from its beginning.
// Songs are written on the main thread the first time they are asked for (no threads here).
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceClock.h"

namespace pd::web {

class WebAudioDevice final : public engine::AudioDevice {
 public:
  WebAudioDevice();
  ~WebAudioDevice() override;
  WebAudioDevice(const WebAudioDevice&) = delete;
  WebAudioDevice& operator=(const WebAudioDevice&) = delete;

  int CreateVoice() override;
  void Play(int voice, const engine::ClipData& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void Update(float realDeltaSeconds) override;

  /// The page was touched and Web Audio runs: voices still due to play start sounding.
  void SoundStarted();

 private:
  struct Voice {
    const engine::ClipData* clip = nullptr;  // the last one played; the clip library's, outlives us
    float volume = 1.0f;
    bool loop = false;
  };
  void Sound(int voice);
  engine::VoiceClock clock_;
  std::vector<Voice> voices_;
  std::unordered_set<const engine::ClipData*> uploaded_;
};

}  // namespace pd::web
