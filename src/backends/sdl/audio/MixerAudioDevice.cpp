#include "backends/sdl/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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

// A clip in the device's format. The mixer chunk only points at `pcm`, which lives here.
struct ConvertedClip {
  std::string name;             // of the clip it was made from, to notice a different clip
  std::size_t sampleCount = 0;  // at the same address
  std::vector<Uint8> pcm;
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
};

}  // namespace

struct MixerAudioDevice::Impl {
  bool open = false;
  int frequency = kRequestedFrequency;
  Uint16 format = AUDIO_S16SYS;
  int channels = kRequestedChannels;
  engine::VoiceClock clock;     // keeps time for every voice, and is the answer when silent
  std::vector<bool> silent;     // per voice: its clip could not go to the mixer
  std::unordered_map<const engine::ClipData*, ConvertedClip> converted;
  bool warnedAboutClips = false;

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
    Mix_QuerySpec(&frequency, &format, &channels);
    open = true;
  }

  static void Mute(const std::string& why) {
    std::fprintf(stderr, "audio: sound is off (%s); the game goes on silent\n", why.c_str());
  }

  // The clip's mixer chunk, converted on first use; nullptr when it cannot be.
  Mix_Chunk* ChunkFor(const engine::ClipData& clip) {
    ConvertedClip& entry = converted[&clip];
    if (entry.chunk && entry.name == clip.name && entry.sampleCount == SampleCount(clip)) {
      return entry.chunk.get();
    }
    entry = {};  // a different clip now lives at this address: convert afresh
    const std::string failure = Convert(clip, entry);
    if (failure.empty()) return entry.chunk.get();
    if (!warnedAboutClips) {
      std::fprintf(stderr, "audio: clip \"%s\" cannot be played (%s); it and others like it stay silent\n",
                   clip.name.c_str(), failure.c_str());
      warnedAboutClips = true;
    }
    converted.erase(&clip);
    return nullptr;
  }

  // Fills `entry` with the clip in the device's format; the reason on failure, else "".
  std::string Convert(const engine::ClipData& clip, ConvertedClip& entry) const {
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate, format,
                          static_cast<Uint8>(channels), frequency) < 0) {
      return std::string("no conversion to the device's format: ") + SDL_GetError();
    }
    const std::shared_ptr<const std::vector<int16_t>> samples = clip.Pcm();  // a song is written now
    const std::size_t bytes = samples->size() * sizeof(int16_t);
    entry.pcm.resize(bytes * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(entry.pcm.data(), samples->data(), bytes);
    if (cvt.needed != 0) {
      cvt.buf = entry.pcm.data();
      cvt.len = static_cast<int>(bytes);
      if (SDL_ConvertAudio(&cvt) != 0) return std::string("conversion failed: ") + SDL_GetError();
      entry.pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
    }
    entry.chunk.reset(Mix_QuickLoad_RAW(entry.pcm.data(), static_cast<Uint32>(entry.pcm.size())));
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
  impl_->converted.clear();  // chunks go before the mixer does
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioDevice::IsMuted() const { return !impl_->open; }

int MixerAudioDevice::CreateVoice() {
  const int voice = impl_->clock.Create();
  impl_->silent.push_back(!impl_->open);
  if (impl_->open) {
    const int allocated = Mix_AllocateChannels(-1);
    if (voice >= allocated) Mix_AllocateChannels(std::max(voice + 1, 2 * allocated));
    Mix_Volume(voice, MIX_MAX_VOLUME);
  }
  return voice;
}

void MixerAudioDevice::Play(int voice, const engine::ClipData& clip, float volume, bool loop) {
  impl_->clock.Start(voice, clip.Seconds(), loop);  // checks the voice
  const auto index = static_cast<std::size_t>(voice);
  if (!impl_->open) return;
  Mix_HaltChannel(voice);
  impl_->silent[index] = true;
  if (clip.Frames() == 0) return;
  Mix_Chunk* chunk = impl_->ChunkFor(clip);
  if (chunk == nullptr) return;
  Mix_Volume(voice, ToMixerVolume(volume));
  if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0) {
    if (!impl_->warnedAboutClips) {
      std::fprintf(stderr, "audio: clip \"%s\" did not start on voice %d (%s)\n", clip.name.c_str(), voice,
                   Mix_GetError());
      impl_->warnedAboutClips = true;
    }
    return;
  }
  impl_->silent[index] = false;
}

void MixerAudioDevice::Stop(int voice) {
  impl_->clock.Stop(voice);
  if (impl_->open) Mix_HaltChannel(voice);
}

void MixerAudioDevice::SetVolume(int voice, float volume) {
  impl_->clock.Check(voice, "MixerAudioDevice::SetVolume");
  if (impl_->open) Mix_Volume(voice, ToMixerVolume(volume));
}

bool MixerAudioDevice::IsPlaying(int voice) const {
  impl_->clock.Check(voice, "MixerAudioDevice::IsPlaying");
  if (impl_->silent[static_cast<std::size_t>(voice)]) return impl_->clock.IsPlaying(voice);
  return Mix_Playing(voice) != 0;
}

void MixerAudioDevice::Update(float realDeltaSeconds) { impl_->clock.Advance(realDeltaSeconds); }

}  // namespace pd::sdl
