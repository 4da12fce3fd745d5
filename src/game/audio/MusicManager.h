#pragma once
// Background music without end: every frame, when the source has gone quiet, a song is
// drawn at random from the playlist and played from its start.
#include <vector>

#include "platform/Audio.h"
#include "platform/Behaviour.h"

namespace pindrelle {

class MusicManager : public pd::BehaviourOf<MusicManager> {
 public:
  static constexpr const char* kTypeName = "MusicManager";
  static void Describe(pd::Fields<MusicManager>& f);

  /// The live instance; when none is recorded, the first live one in the loaded scenes is
  /// recorded (and kept across scene loads). nullptr when there is none.
  static MusicManager* instance();

  /// Starts a song drawn uniformly at random from `songs`, from its start.
  void Play();
  /// Sets the music volume (0..1): the volume of the manager's audio source.
  void MusicVolumeAdjustment(float volume);
  /// The music volume (0..1; 1 when there is no source).
  float CurrentMusicVolume() const;

  void OnWake() override;
  void OnFrame() override;

  std::vector<pd::AudioClip> songs;

  /// The one live instance (null until one wakes or is looked up).
  static pd::Ref<MusicManager> _instance;

 private:
  void BecomeOrLeave();

  pd::Ref<pd::AudioSource> _musicPlayed;
  bool warnedNoSongs_ = false;  // an empty playlist is said once, not every frame
};

}  // namespace pindrelle
