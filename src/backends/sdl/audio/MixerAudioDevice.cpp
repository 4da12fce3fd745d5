#include "backends/sdl/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backends/sdl/audio/MusicStream.h"
#include "backends/sdl/audio/PreparationQueue.h"
#include "engine/audio/VoiceClock.h"

namespace pd::sdl {
namespace {

constexpr int kRequestedFrequency = 44100;
constexpr int kRequestedChannels = 2;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency

std::size_t SampleCount(const engine::ClipData& clip) {
  return clip.Frames() * static_cast<std::size_t>(std::max(clip.channels, 0));
}

int ToMixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

// Samples in the device's format, kept alive by `owner`: the clip's own samples when they
// are in it already (a song is not copied), else a converted copy.
struct DevicePcm {
  std::shared_ptr<const void> owner;
  const Uint8* bytes = nullptr;
  std::size_t size = 0;
};

// A clip in the device's format. The mixer chunk only points at the samples, which live here.
struct ConvertedClip {
  std::string name;             // of the clip it was made from, to notice a different clip
  std::size_t sampleCount = 0;  // at the same address
  DevicePcm pcm;
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
};

// The device's output format.
struct DeviceFormat {
  int frequency = kRequestedFrequency;
  Uint16 format = AUDIO_S16SYS;
  int channels = kRequestedChannels;
};

// A clip's samples in the device's format, or why they could not be made.
struct ConvertedPcm {
  DevicePcm pcm;
  std::string failure;  // "" on success
};

// Pure work on the clip's samples (a song is written here): safe off the main thread.
ConvertedPcm ConvertPcm(const engine::ClipData& clip, const DeviceFormat& device) {
  SDL_AudioCVT cvt{};
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate, device.format,
                        static_cast<Uint8>(device.channels), device.frequency) < 0) {
    return {{}, std::string("no conversion to the device's format: ") + SDL_GetError()};
  }
  std::shared_ptr<const std::vector<int16_t>> samples = clip.Pcm();
  const std::size_t bytes = samples->size() * sizeof(int16_t);
  if (cvt.needed == 0) {
    const auto* data = reinterpret_cast<const Uint8*>(samples->data());
    return {{std::move(samples), data, bytes}, {}};
  }
  auto converted = std::make_shared<std::vector<Uint8>>(bytes * static_cast<std::size_t>(cvt.len_mult));
  std::memcpy(converted->data(), samples->data(), bytes);
  samples.reset();  // a song's samples go before the next is written
  cvt.buf = converted->data();
  cvt.len = static_cast<int>(bytes);
  if (SDL_ConvertAudio(&cvt) != 0) return {{}, std::string("conversion failed: ") + SDL_GetError()};
  converted->resize(static_cast<std::size_t>(cvt.len_cvt));
  const Uint8* data = converted->data();
  const std::size_t size = converted->size();
  return {{std::move(converted), data, size}, {}};
}

// A Play that waits for its clip's background preparation, started by Update once it is done.
struct WaitingPlay {
  const engine::ClipData* clip = nullptr;
  bool loop = false;
};

}  // namespace

struct MixerAudioDevice::Impl {
  bool open = false;
  DeviceFormat device;
  engine::VoiceClock clock;                         // keeps time for every voice, and is the answer when silent
  std::vector<bool> silent;                         // per voice: its clip could not go to the mixer
  std::vector<std::optional<WaitingPlay>> waiting;  // per voice
  std::unordered_map<const engine::ClipData*, ConvertedClip> converted;
  std::unordered_map<const engine::ClipData*, std::future<ConvertedPcm>> preparing;
  PreparationQueue queue;  // writes the songs, the one a Play waits for first
  bool warnedAboutClips = false;
  std::unique_ptr<MusicStream> music;  // the song written while it plays, on the mixer's music hook
  int musicVoice = -1;                 // whose it is

  // A song in the device's own format plays while it is written (one voice at a time:
  // the mixer has one music hook), so that no whole song is ever held.
  bool Streams(const engine::ClipData& clip) const {
    return clip.openStream && clip.channels == 2 && clip.sampleRate == device.frequency &&
           device.format == AUDIO_S16SYS && device.channels == 2;
  }

  void StartMusic(int voice, const engine::ClipData& clip, float volume, bool loop) {
    StopMusic();
    music = std::make_unique<MusicStream>(clip.openStream, ToMixerVolume(volume), clip.Frames(), loop);
    musicVoice = voice;
    Mix_HookMusic(&MusicStream::Hook, music.get());
    silent[static_cast<std::size_t>(voice)] = false;
  }

  void StopMusic() {
    if (!music) return;
    Mix_HookMusic(nullptr, nullptr);  // under the mixer's lock: the hook is not running after it
    music.reset();                    // returns at once; its writer ends on its own
    musicVoice = -1;
  }

  void Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Mute(std::string("SDL audio did not start: ") + SDL_GetError());
      return;
    }
    if (Mix_OpenAudio(kRequestedFrequency, AUDIO_S16SYS, kRequestedChannels, kChunkFrames) != 0) {
      Mute(std::string("the audio device did not open: ") + Mix_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    Mix_QuerySpec(&device.frequency, &device.format, &device.channels);
    open = true;
  }

  static void Mute(const std::string& why) {
    std::fprintf(stderr, "audio: sound is off (%s); the game goes on silent\n", why.c_str());
  }

  void Prepare(const engine::ClipData& clip) {
    if (!open || Streams(clip) || clip.Frames() == 0 || converted.contains(&clip) || preparing.contains(&clip)) return;
    auto job = std::make_shared<std::packaged_task<ConvertedPcm()>>(
        [&clip, format = device] { return ConvertPcm(clip, format); });
    preparing.emplace(&clip, job->get_future());
    queue.Push(&clip, [job] { (*job)(); });
  }

  bool StillPreparing(const engine::ClipData& clip) const {
    const auto found = preparing.find(&clip);
    return found != preparing.end() && found->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
  }

  // Puts the clip on the voice's channel; the voice stays silent when it cannot.
  void Start(int voice, const engine::ClipData& clip, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) return;
    if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0) {
      if (!warnedAboutClips) {
        std::fprintf(stderr, "audio: clip \"%s\" did not start on voice %d (%s)\n", clip.name.c_str(), voice,
                     Mix_GetError());
        warnedAboutClips = true;
      }
      return;
    }
    silent[static_cast<std::size_t>(voice)] = false;
  }

  // Plays of clips whose preparation has finished start now, unless their time is already up.
  void StartWaiting() {
    for (std::size_t voice = 0; voice < waiting.size(); ++voice) {
      if (!waiting[voice] || StillPreparing(*waiting[voice]->clip)) continue;
      const WaitingPlay play = *std::exchange(waiting[voice], std::nullopt);
      if (clock.IsPlaying(static_cast<int>(voice))) Start(static_cast<int>(voice), *play.clip, play.loop);
    }
  }

  // The clip's mixer chunk, converted on first use (or taken from its background preparation)
  // and kept; nullptr when it cannot be.
  Mix_Chunk* ChunkFor(const engine::ClipData& clip) {
    ConvertedClip& entry = converted[&clip];
    if (entry.chunk && entry.name == clip.name && entry.sampleCount == SampleCount(clip)) {
      return entry.chunk.get();
    }
    entry = {};  // a different clip now lives at this address: convert afresh
    ConvertedPcm pcm;
    if (const auto prepared = preparing.find(&clip); prepared != preparing.end()) {
      pcm = prepared->second.get();
      preparing.erase(prepared);
    } else {
      pcm = ConvertPcm(clip, device);
    }
    const std::string failure = pcm.failure.empty() ? Load(clip, std::move(pcm.pcm), entry) : pcm.failure;
    if (failure.empty()) return entry.chunk.get();
    if (!warnedAboutClips) {
      std::fprintf(stderr, "audio: clip \"%s\" cannot be played (%s); it and others like it stay silent\n",
                   clip.name.c_str(), failure.c_str());
      warnedAboutClips = true;
    }
    converted.erase(&clip);
    return nullptr;
  }

  // Hands the converted samples to the mixer; the reason on failure, else "".
  static std::string Load(const engine::ClipData& clip, DevicePcm pcm, ConvertedClip& entry) {
    entry.pcm = std::move(pcm);
    // The mixer only reads a quick-loaded chunk's samples; it takes them as writable all the same.
    entry.chunk.reset(Mix_QuickLoad_RAW(const_cast<Uint8*>(entry.pcm.bytes), static_cast<Uint32>(entry.pcm.size)));
    if (!entry.chunk) return std::string("the mixer refused it: ") + Mix_GetError();
    entry.name = clip.name;
    entry.sampleCount = SampleCount(clip);
    return {};
  }
};

MixerAudioDevice::MixerAudioDevice() : impl_(std::make_unique<Impl>()) { impl_->Open(); }

MixerAudioDevice::~MixerAudioDevice() {
  if (!impl_->open) return;
  Mix_HaltChannel(-1);
  impl_->StopMusic();
  MusicStream::FinishStopped();  // no song's writer runs on past the sound card
  impl_->queue.Stop();           // waits for the preparation under way, drops the others
  impl_->preparing.clear();
  impl_->converted.clear();  // chunks go before the mixer does
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioDevice::IsMuted() const { return !impl_->open; }

int MixerAudioDevice::CreateVoice() {
  const int voice = impl_->clock.Create();
  impl_->silent.push_back(!impl_->open);
  impl_->waiting.emplace_back();
  if (impl_->open) {
    const int allocated = Mix_AllocateChannels(-1);
    if (voice >= allocated) Mix_AllocateChannels(std::max(voice + 1, 2 * allocated));
    Mix_Volume(voice, MIX_MAX_VOLUME);
  }
  return voice;
}

void MixerAudioDevice::Prepare(const engine::ClipData& clip) { impl_->Prepare(clip); }

void MixerAudioDevice::Play(int voice, const engine::ClipData& clip, float volume, bool loop) {
  impl_->clock.Start(voice, clip.Seconds(), loop);  // checks the voice
  const auto index = static_cast<std::size_t>(voice);
  if (!impl_->open) return;
  Mix_HaltChannel(voice);
  if (voice == impl_->musicVoice) impl_->StopMusic();
  impl_->silent[index] = true;
  impl_->waiting[index].reset();
  if (clip.Frames() == 0) return;
  if (impl_->Streams(clip) && impl_->musicVoice < 0) {
    impl_->StartMusic(voice, clip, volume, loop);
    return;
  }
  Mix_Volume(voice, ToMixerVolume(volume));
  if (impl_->StillPreparing(clip)) {
    impl_->waiting[index] = WaitingPlay{&clip, loop};  // the frame goes on; Update starts it
    impl_->queue.Hurry(&clip);
    return;
  }
  impl_->Start(voice, clip, loop);
}

void MixerAudioDevice::Stop(int voice) {
  impl_->clock.Stop(voice);
  impl_->waiting[static_cast<std::size_t>(voice)].reset();
  if (voice == impl_->musicVoice) impl_->StopMusic();
  if (impl_->open) Mix_HaltChannel(voice);
}

void MixerAudioDevice::SetVolume(int voice, float volume) {
  impl_->clock.Check(voice, "MixerAudioDevice::SetVolume");
  if (voice == impl_->musicVoice) impl_->music->SetVolume(ToMixerVolume(volume));
  if (impl_->open) Mix_Volume(voice, ToMixerVolume(volume));
}

bool MixerAudioDevice::IsPlaying(int voice) const {
  impl_->clock.Check(voice, "MixerAudioDevice::IsPlaying");
  if (voice == impl_->musicVoice) return !impl_->music->Finished();
  if (impl_->silent[static_cast<std::size_t>(voice)]) return impl_->clock.IsPlaying(voice);
  return Mix_Playing(voice) != 0;
}

void MixerAudioDevice::Update(float realDeltaSeconds) {
  impl_->clock.Advance(realDeltaSeconds);
  if (!impl_->open) return;
  // The preparations begin with the first frame's end, by which the scene's music has asked
  // for the song it plays first: that one is written first.
  impl_->queue.Begin();
  impl_->StartWaiting();
  if (impl_->music && impl_->music->Finished()) impl_->StopMusic();  // the hook is free for the next song
}

}  // namespace pd::sdl
