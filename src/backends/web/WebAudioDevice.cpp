/*
 * Plays voices through the page's pindrelleSound object while a clock in C++ keeps their timing.
 * Play records the clip and starts the clock, then Sound starts the voice if Ready finds the
 * samples on the page. A song still being written comes back through OnSongWritten to SongWritten,
 * which starts the voices waiting for it. SoundStarted does the same for all voices still due once
 * the page can sound.
 */
#include "backends/web/WebAudioDevice.h"

#include <emscripten.h>

#include <algorithm>

namespace pd::web {
namespace {

WebAudioDevice* g_device = nullptr;  // the run's one sound device, told when sound starts

// JavaScript bodies: kept as written (clang-format would break their operators).
// clang-format off
EM_JS(int, SoundRuns, (), { return pindrelleSound.running() ? 1 : 0; });
// HEAP16 is indexed in 16-bit units, so the byte address is halved: address 4096 becomes index
// 2048.
EM_JS(void, UploadClip, (const void* id, const short* samples, int frames, int channels, int rate), {
  pindrelleSound.upload(id, HEAP16.subarray(samples >> 1, (samples >> 1) + frames * channels), frames, channels, rate);
});
EM_JS(void, StartVoice, (int voice, const void* id, float volume, int loop), {
  pindrelleSound.play(voice, id, volume, !!loop);
});
EM_JS(void, StopVoice, (int voice), { pindrelleSound.stop(voice); });
EM_JS(void, SetVoiceVolume, (int voice, float volume), { pindrelleSound.volume(voice, volume); });
// clang-format on

constexpr const char* kSongWorker = "pindrelle-songs.js";

void OnSongWritten(char* data, int size, void* clip) {
  // A reply that comes after the device is gone is dropped here.
  if (g_device) g_device->SongWritten(*static_cast<const engine::ClipData*>(clip), data, size);
}

}  // namespace

WebAudioDevice::WebAudioDevice() {
  g_device = this;
  worker_ = emscripten_create_worker(kSongWorker);
}

WebAudioDevice::~WebAudioDevice() {
  // Cleared only if still ours, so a device made later stays registered.
  if (g_device == this) g_device = nullptr;
  if (worker_ >= 0) emscripten_destroy_worker(worker_);
}

int WebAudioDevice::CreateVoice() {
  // voices_ grows in step with clock_, as one number indexes both.
  voices_.emplace_back();
  return clock_.Create();
}

void WebAudioDevice::Play(int voice, const engine::ClipData& clip, float volume, bool loop) {
  clock_.Start(voice, clip.Seconds(), loop);
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  // Only the address is kept, and it also identifies the clip in uploaded_ and asked_, so the clip
  // must stay in place.
  v.clip = &clip;
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.loop = loop;
  if (SoundRuns()) Sound(voice);
}

void WebAudioDevice::Prepare(const engine::ClipData& clip) { Ready(clip); }

void WebAudioDevice::Upload(const engine::ClipData& clip, const std::int16_t* samples, std::size_t count) {
  // The count covers all channels: 88200 samples in 2 channels are 44100 frames.
  UploadClip(&clip, samples, static_cast<int>(count) / clip.channels, clip.channels, clip.sampleRate);
  uploaded_.insert(&clip);
}

bool WebAudioDevice::Ready(const engine::ClipData& clip) {
  if (uploaded_.contains(&clip)) return true;
  if (!clip.samples.empty()) {
    Upload(clip, clip.samples.data(), clip.samples.size());
    return true;
  }
  if (worker_ >= 0) {
    // Only the first request reaches the worker; later ones wait for the same reply.
    if (asked_.insert(&clip).second)
      emscripten_call_worker(worker_, "pindrelle_write_song", const_cast<char*>(clip.name.data()),
                             static_cast<int>(clip.name.size()), &OnSongWritten, const_cast<engine::ClipData*>(&clip));
    return false;
  }
  const auto pcm = clip.Pcm();  // no worker: written here, holding up this frame
  if (!pcm || pcm->empty()) return false;
  Upload(clip, pcm->data(), pcm->size());
  return true;
}

void WebAudioDevice::SongWritten(const engine::ClipData& clip, const char* bytes, int size) {
  // Forgotten even when the writing failed, so a later Play or Prepare can ask again.
  asked_.erase(&clip);
  if (size <= 0) return;
  Upload(clip, reinterpret_cast<const std::int16_t*>(bytes), static_cast<std::size_t>(size) / sizeof(std::int16_t));
  if (!SoundRuns()) return;
  // Voices stopped or given another clip in the meantime are passed over.
  for (int voice = 0; voice < static_cast<int>(voices_.size()); ++voice)
    if (voices_[static_cast<std::size_t>(voice)].clip == &clip && clock_.IsPlaying(voice)) Sound(voice);
}

// The voice plays its clip once the page holds the clip's samples (a song: when it arrives).
void WebAudioDevice::Sound(int voice) {
  const Voice& v = voices_[static_cast<std::size_t>(voice)];
  if (Ready(*v.clip)) StartVoice(voice, v.clip, v.volume, v.loop ? 1 : 0);
}

void WebAudioDevice::Stop(int voice) {
  clock_.Stop(voice);
  StopVoice(voice);
}

void WebAudioDevice::SetVolume(int voice, float volume) {
  clock_.Check(voice, "WebAudioDevice::SetVolume");
  // Stored as well as sent, so a voice that starts sounding later uses the new volume.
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
