#pragma once
// The run's sound effects: one clip per effect on three channels (the first three audio
// sources of the manager's own object). Callers check for an instance first:
//   if (auto* sound = pindrelle::SoundManager::Instance()) sound->PlayMiss();
#include <vector>

#include "platform/Audio.h"
#include "platform/Behaviour.h"

namespace pindrelle {

class SoundManager : public pd::BehaviourOf<SoundManager> {
 public:
  static constexpr const char* kTypeName = "SoundManager";
  static void Describe(pd::Fields<SoundManager>& f);

  /// The live instance; when none is recorded, the first live one in the loaded scenes is
  /// recorded (and kept across scene loads). nullptr when there is none.
  static SoundManager* Instance();

  /// Channel 0: a ball hits a canvas object with no hit streak.
  void PlayBasic();
  /// Channel 0: a hit of something that is no canvas object, or of one in the ball's colour.
  void PlayMiss();
  /// Channel 0: a ball is launched.
  void PlayTubeSound();
  /// Channel 0: a UI button.
  void PlayButtonClick();
  /// The button click on the live instance; nothing when there is none (menus and tests
  /// without sound).
  static void PlayButtonClickIfAny();
  /// Channel 0: a colour or a level chosen.
  void PlayColorPick();
  /// Channel 1: a hit in a row; also the success sound of gem, ad-offer and no-ads actions.
  void PlayCombo();
  /// Channel 1: the level is won.
  void PlayVictorySound();
  /// Channel 1: the level is lost.
  void PlayDefeatSound();
  /// Channel 2: the score reached the level's required points.
  void PlayEnoughPointsSound();
  /// Channel 2: the last ball is up.
  void PlayLastBallSound();
  /// Channel 2: purchased gems credited.
  void PlayGotGems();
  /// Channel 2: the three-gem award of a level.
  void PlayGotThreeGems();

  /// Sets the effects volume (0..1): the same value on all three channels.
  void MusicVolumeAdjustment(float volume);
  /// The effects volume (0..1), read from channel 0 (1 when there is no channel).
  float CurrentMusicVolume() const;

  void OnWake() override;

  pd::AudioClip basicBounceSound;
  pd::AudioClip comboSound;
  pd::AudioClip missSound;
  pd::AudioClip soundOfVictory;
  pd::AudioClip soundOfDefeat;
  pd::AudioClip soundOfEnoughPoints;
  pd::AudioClip tubeSound;
  pd::AudioClip buttonClick;
  pd::AudioClip colorPick;
  pd::AudioClip lastBallSound;
  pd::AudioClip gotGems;
  pd::AudioClip gotThreeGems;

  /// The one live instance (null until one wakes or is looked up).
  static pd::Ref<SoundManager> _instance;

 private:
  void PlayOnChannel(int channel, const pd::AudioClip& clip, const char* field);
  void GatherChannels();
  void BecomeOrLeave();

  std::vector<pd::Ref<pd::AudioSource>> _soundPlayed;
};

}  // namespace pindrelle
