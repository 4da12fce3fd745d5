#include "backends/web/WebAudioDevice.h"

#include <algorithm>

namespace pd::web {

int WebAudioDevice::CreateVoice() {
  volumes_.push_back(1.0f);
  return clock_.Create();
}

void WebAudioDevice::Play(int voice, const engine::ClipData& clip, float volume, bool loop) {
  clock_.Start(voice, clip.Seconds(), loop);
  SetVolume(voice, volume);
}

void WebAudioDevice::Stop(int voice) { clock_.Stop(voice); }

void WebAudioDevice::SetVolume(int voice, float volume) {
  clock_.Check(voice, "WebAudioDevice::SetVolume");
  volumes_[static_cast<std::size_t>(voice)] = std::clamp(volume, 0.0f, 1.0f);
}

bool WebAudioDevice::IsPlaying(int voice) const { return clock_.IsPlaying(voice); }

void WebAudioDevice::Update(float realDeltaSeconds) { clock_.Advance(realDeltaSeconds); }

}  // namespace pd::web
