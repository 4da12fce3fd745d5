// AudioSource: one voice of the audio device per source, made on the first play.
#include "engine/audio/components/AudioSystem.h"
#include "engine/events/EventLog.h"
#include "platform/Audio.h"

namespace pd {

void AudioSource::Describe(Fields<AudioSource>& f) {
  f.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnWake", &AudioSource::playOnWake)
      .Property<bool>("isPlaying", [](const AudioSource& s) { return s.IsPlaying(); })
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop);
}

AudioSource::~AudioSource() {
  if (HasVoice()) system_->ReleaseVoice(voice_);
}

void AudioSource::Play() { Start(nullptr); }

void AudioSource::PlaySound(int channel, std::string_view field) {
  Start(Json{{"kind", "sound"}, {"channel", channel}, {"clip", std::string(field)}});
}

void AudioSource::PlayMusic() { Start(Json{{"kind", "music"}, {"clip", clip.Name()}}); }

void AudioSource::Stop() {
  if (HasVoice()) system_->Device().Stop(voice_);
}

bool AudioSource::IsPlaying() const { return HasVoice() && system_->Device().IsPlaying(voice_); }

void AudioSource::OnWake() {
  if (playOnWake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Start(Json event) {
  if (!clip) {  // nothing to play: what played before is cut off all the same
    Stop();
    return;
  }
  const int voice = Voice();
  if (voice < 0) return;  // no audio system: a silent run
  system_->Device().Play(voice, *clip.Data(), volume, loop);
  appliedVolume_ = volume;
  if (!event.is_null()) engine::EventLog::Record(std::move(event));
}

int AudioSource::Voice() {
  engine::AudioSystem* current = engine::AudioSystem::Current();
  if (!current) return -1;
  if (HasVoice() && system_ == current) return voice_;
  system_ = current;
  systemLife_ = current->Life().Watch();
  voice_ = current->AcquireVoice(*this);
  return voice_;
}

bool AudioSource::HasVoice() const { return voice_ >= 0 && !systemLife_.expired(); }

}  // namespace pd
