#pragma once
// The browser's sound: each voice plays its clip through Web Audio once the page has been
// touched (browsers start sound only then). Until then voices keep time silently, as the
// headless ones do; what is still due to play at the first touch (the menu's song) starts
// then, from its beginning. Songs are written in a Web Worker (pindrelle-songs.js) when first
// prepared or played, so their writing never holds up a frame; a song asked for while it is
// being written starts when it arrives. Without workers they are written on the main thread.
#include <cstdint>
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
  void Prepare(const engine::ClipData& clip) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void Update(float realDeltaSeconds) override;

  /// The page was touched and Web Audio runs: voices still due to play start sounding.
  void SoundStarted();
  /// The worker's samples of a song asked for (16-bit, interleaved; none when it failed).
  void SongWritten(const engine::ClipData& clip, const char* bytes, int size);

 private:
  struct Voice {
    const engine::ClipData* clip = nullptr;  // the last one played; the clip library's, outlives us
    float volume = 1.0f;
    bool loop = false;
  };
  void Sound(int voice);
  /// True once the page holds the clip's samples; asks the worker for a song it lacks.
  bool Ready(const engine::ClipData& clip);
  void Upload(const engine::ClipData& clip, const std::int16_t* samples, std::size_t count);
  engine::VoiceClock clock_;
  std::vector<Voice> voices_;
  std::unordered_set<const engine::ClipData*> uploaded_;  // the page holds their samples
  std::unordered_set<const engine::ClipData*> asked_;     // being written by the worker
  int worker_ = -1;  // the song writer's worker (ids count from 0); -1: none, songs written here
};

}  // namespace pd::web
