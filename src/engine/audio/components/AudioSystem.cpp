/*
 * Owns the audio device and lends its voices to sources. A source acquires a voice on its first
 * play and releases it when destroyed, after which another source may get the same index. Once a
 * frame, Advance sends changed volumes to the device before letting its time pass.
 */
#include "engine/audio/components/AudioSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/components/AudioSourceAccess.h"
#include "engine/audio/components/RunClipLibrary.h"

namespace pd::engine {

namespace {
AudioSystem* g_audio = nullptr;
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
  if (!device_) throw std::invalid_argument("AudioSystem: no audio device given");
  const ClipLibrary& clips = RunClipLibrary();
  for (const std::string& name : clips.Names()) {
    const ClipData& clip = *clips.Find(name);
    if (clip.write) device_->Prepare(clip);  // the songs, written in the background where samples are needed
  }
  g_audio = this;
}

AudioSystem::~AudioSystem() {
  if (World::Exists()) World::Get().RemoveSystem(this);
  // A newer system may have replaced this one as current, and its registration must survive this
  // destructor.
  if (g_audio == this) g_audio = nullptr;
}

AudioSystem* AudioSystem::Current() { return g_audio; }

const ClipLibrary& AudioSystem::Clips() const { return RunClipLibrary(); }

int AudioSystem::AcquireVoice(AudioSource& source) {
  sources_.emplace_back(source);
  if (freeVoices_.empty()) return device_->CreateVoice();
  const int voice = freeVoices_.back();
  freeVoices_.pop_back();
  return voice;
}

void AudioSystem::ReleaseVoice(int voice) {
  device_->Stop(voice);
  device_->SetVolume(voice, 1.0f);  // as a new voice would start
  freeVoices_.push_back(voice);
}

void AudioSystem::Advance(float, float realDelta) {
  PushVolumes();
  device_->Update(realDelta);
}

void AudioSystem::PushVolumes() {
  // Refs to destroyed sources go first, because the loop below dereferences every entry.
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
  for (const Ref<AudioSource>& source : sources_) AudioSourceAccess::PushVolume(*source, *device_);
}

}  // namespace pd::engine
