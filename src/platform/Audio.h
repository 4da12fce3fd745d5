#pragma once
// Audio clips and audio sources. Clips are synthesised by the engine at start-up and named
// (see the clip names the scene files use); a source plays one clip at a time on its own
// voice, so a new clip on the same source cuts the old one off.
#include <memory>
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace pd {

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
  explicit operator bool() const { return !name_.empty(); }
  bool operator==(const AudioClip& other) const { return name_ == other.name_; }

 private:
  explicit AudioClip(std::string name) : name_(std::move(name)) {}
  std::string name_;  // a clip of the run's library, or empty
};

/// A clip is written as its name (null when unset); an unknown name fails with the list.
const ValueCodec& FieldCodecOf(std::type_identity<AudioClip>);

/// Plays clips on an object; an object may carry several. A change of `volume` (0..1) reaches
/// what is playing by the end of the frame.
class AudioSource : public Registered<AudioSource, Component> {
 public:
  static constexpr const char* kTypeName = "AudioSource";
  static void Describe(Fields<AudioSource>& f);

  AudioSource();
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
  struct Voice;  ///< the engine's voice of this source (opaque here)
  /// Plays `clip` from its start; false when nothing plays (no clip, or a silent run).
  bool Start();

  std::unique_ptr<Voice> voice_;
};

}  // namespace pd
