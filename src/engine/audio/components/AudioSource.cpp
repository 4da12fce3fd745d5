// AudioSource: one voice of the audio device per source, made on the first play.
#include "engine/audio/components/AudioSourceAccess.h"
#include "engine/audio/components/AudioSystem.h"
#include "engine/audio/components/RunClipLibrary.h"
#include "engine/events/EventLog.h"
#include "platform/Audio.h"
#include "platform/FieldCodecs.h"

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

AudioSource::AudioSource() : voice_(std::make_unique<Voice>()) {}

AudioSource::~AudioSource() {
  // The audio system may be destroyed before its sources; systemLife has then expired, and the
  // system pointer must not be followed.
  if (voice_->Live()) voice_->system->ReleaseVoice(voice_->index);
}

void AudioSource::Play() { Start(); }

// The event is built only when the log keeps it: sounds play several times a frame.
void AudioSource::PlaySound(int channel, std::string_view field) {
  if (Start() && engine::EventLog::IsEnabled())
    engine::EventLog::Record(Json{{"kind", "sound"}, {"channel", channel}, {"clip", std::string(field)}});
}

void AudioSource::PlayMusic() {
  if (Start() && engine::EventLog::IsEnabled())
    engine::EventLog::Record(Json{{"kind", "music"}, {"clip", clip.Name()}});
}

void AudioSource::Stop() {
  if (voice_->Live()) voice_->system->Device().Stop(voice_->index);
}

bool AudioSource::IsPlaying() const { return voice_->Live() && voice_->system->Device().IsPlaying(voice_->index); }

void AudioSource::OnWake() {
  if (playOnWake) Play();
}

void AudioSource::OnDisable() { Stop(); }

int AudioSourceAccess::CurrentVoice(AudioSource& source) {
  engine::AudioSystem* current = engine::AudioSystem::Current();
  if (!current) return -1;
  AudioSource::Voice& voice = *source.voice_;
  // A voice index means something only to the system that gave it, so a source that outlives one
  // system gets a new voice from the next.
  if (voice.Live() && voice.system == current) return voice.index;
  voice.system = current;
  voice.systemLife = current->Life().Watch();
  voice.index = current->AcquireVoice(source);
  return voice.index;
}

bool AudioSource::Start() {
  const engine::ClipData* data = clip ? engine::RunClipLibrary().Find(clip.Name()) : nullptr;
  if (!data) {  // nothing to play: what played before is cut off all the same
    Stop();
    return false;
  }
  const int voice = AudioSourceAccess::CurrentVoice(*this);
  if (voice < 0) return false;  // no audio system: a silent run
  // CurrentVoice has just set or confirmed voice_->system, so it can be followed here without
  // another Live check.
  voice_->system->Device().Play(voice, *data, volume, loop);
  // Noting the volume just handed over keeps the next PushVolume from sending it again; only a
  // later write to the field will differ.
  voice_->appliedVolume = volume;
  return true;
}

}  // namespace pd
