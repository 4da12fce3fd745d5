#pragma once
// Audio clips and audio sources. Clips are synthesised by the engine at start-up and named
// (see the clip names the scene files use); a source plays one clip at a time on its own
// voice, so a new clip on the same source cuts the old one off.
#include <memory>
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace pd {

namespace engine {
struct ClipData;
class AudioSystem;
}  // namespace engine

/// A handle on one of the engine's synthesised clips, by name; empty when unset.
class AudioClip {
 public:
  AudioClip() = default;
  /// The clip of that name; throws FieldError naming every clip there is when it is unknown.
  static AudioClip Named(std::string_view name);

  /// The clip's name ("" when unset).
  const std::string& Name() const { return name_; }
  /// Length in seconds of real time (0 when unset).
  float Length() const;
  /// The engine's samples of the clip, or nullptr when unset.
  const engine::ClipData* Data() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }
  bool operator==(const AudioClip& other) const { return data_ == other.data_; }

 private:
  AudioClip(std::string name, const engine::ClipData* data) : name_(std::move(name)), data_(data) {}
  std::string name_;
  const engine::ClipData* data_ = nullptr;
};

/// A clip is written as its name (null when unset); an unknown name fails with the list.
template <>
struct FieldCodec<AudioClip> {
  static Json Write(const AudioClip& clip, const FieldContext&) {
    return clip ? Json(clip.Name()) : Json(nullptr);
  }
  static void Read(AudioClip& clip, const Json& j, const FieldContext&) {
    if (j.is_null()) {
      clip = AudioClip{};
      return;
    }
    if (!j.is_string()) throw FieldError("expected a clip name, got " + j.dump());
    clip = AudioClip::Named(j.get<std::string>());
  }
  static void Copy(AudioClip& to, const AudioClip& from, const FieldContext&) { to = from; }
};

/// Plays clips on an object; an object may carry several. A change of `volume` (0..1) reaches
/// what is playing by the end of the frame.
class AudioSource : public Registered<AudioSource, Component> {
 public:
  static constexpr const char* kTypeName = "AudioSource";
  static void Describe(Fields<AudioSource>& f);

  AudioSource() = default;
  ~AudioSource() override;

  AudioClip clip;           ///< what Play plays
  float volume = 1.0f;      ///< 0 (silent) to 1 (full)
  bool loop = false;        ///< repeat the clip until Stop
  bool playOnWake = false;  ///< play the clip when the object first wakes

  /// Plays `clip` from its start, cutting off whatever this source was playing.
  void Play();
  /// Plays `clip` as the game's sound effect on effect channel `channel`, named after the
  /// field that holds the clip (written to the automation event log as a "sound" event).
  void PlaySound(int channel, std::string_view field);
  /// Plays `clip` as background music (written to the event log as a "music" event).
  void PlayMusic();
  /// Silences the source at once.
  void Stop();
  /// True from Play until the clip has played to its end (real time; looping: until Stop).
  bool IsPlaying() const;

  void OnWake() override;
  void OnDisable() override;

 private:
  friend struct AudioSourceAccess;
  /// Plays `clip` from its start; a non-null `event` goes to the automation event log.
  void Start(Json event);
  /// This source's voice on the current audio system (made on the first play), or -1.
  int Voice();
  bool HasVoice() const;

  int voice_ = -1;                         // the device voice, made on the first play
  float appliedVolume_ = 1.0f;             // the volume last handed to the device
  engine::AudioSystem* system_ = nullptr;  // the system that gave the voice
  std::weak_ptr<char> systemLife_;         // expires with that system
};

}  // namespace pd
