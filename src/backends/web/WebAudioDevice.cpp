#include "backends/web/WebAudioDevice.h"

#include <emscripten.h>

#include <algorithm>

namespace pd::web {
namespace {

WebAudioDevice* g_device = nullptr;  // the run's one sound device, told when sound starts

// JavaScript bodies: kept as written (clang-format would break their operators).
// clang-format off
EM_JS(int, SoundRuns, (), { return pindrelleSound.running() ? 1 : 0; });
EM_JS(void, UploadClip, (const void* id, const short* samples, int frames, int channels, int rate), {
  pindrelleSound.upload(id, HEAP16.subarray(samples >> 1, (samples >> 1) + frames * channels), frames, channels, rate);
});
EM_JS(void, StartVoice, (int voice, const void* id, float volume, int loop), {
  pindrelleSound.play(voice, id, volume, !!loop);
});
EM_JS(void, StopVoice, (int voice), { pindrelleSound.stop(voice); });
EM_JS(void, SetVoiceVolume, (int voice, float volume), { pindrelleSound.volume(voice, volume); });
// clang-format on

}  // namespace

WebAudioDevice::WebAudioDevice() { g_device = this; }
WebAudioDevice::~WebAudioDevice() {
  if (g_device == this) g_device = nullptr;
}

int WebAudioDevice::CreateVoice() {
  voices_.emplace_back();
  return clock_.Create();
}

void WebAudioDevice::Play(int voice, const engine::ClipData& clip, float volume, bool loop) {
  clock_.Start(voice, clip.Seconds(), loop);
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  v.clip = &clip;
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.loop = loop;
  if (SoundRuns()) Sound(voice);
}

// The clip's samples go to Web Audio once; then the voice plays them.
void WebAudioDevice::Sound(int voice) {
  const Voice& v = voices_[static_cast<std::size_t>(voice)];
  if (!uploaded_.contains(v.clip)) {
    const auto pcm = v.clip->Pcm();
    if (!pcm || pcm->empty()) return;
    UploadClip(v.clip, pcm->data(), static_cast<int>(pcm->size()) / v.clip->channels, v.clip->channels,
               v.clip->sampleRate);
    uploaded_.insert(v.clip);
  }
  StartVoice(voice, v.clip, v.volume, v.loop ? 1 : 0);
}

void WebAudioDevice::Stop(int voice) {
  clock_.Stop(voice);
  StopVoice(voice);
}

void WebAudioDevice::SetVolume(int voice, float volume) {
  clock_.Check(voice, "WebAudioDevice::SetVolume");
  voices_[static_cast<std::size_t>(voice)].volume = std::clamp(volume, 0.0f, 1.0f);
  SetVoiceVolume(voice, voices_[static_cast<std::size_t>(voice)].volume);
}

bool WebAudioDevice::IsPlaying(int voice) const { return clock_.IsPlaying(voice); }

void WebAudioDevice::Update(float realDeltaSeconds) { clock_.Advance(realDeltaSeconds); }

void WebAudioDevice::SoundStarted() {
  for (int voice = 0; voice < static_cast<int>(voices_.size()); ++voice)
    if (clock_.IsPlaying(voice)) Sound(voice);
}

}  // namespace pd::web

/// Called by the page once Web Audio runs (after the first touch or key).
extern "C" EMSCRIPTEN_KEEPALIVE void pindrelle_sound_started() {
  if (pd::web::g_device) pd::web::g_device->SoundStarted();
}
