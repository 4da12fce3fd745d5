/*
 * The play methods pair a clip with a channel, and PlayOnChannel puts the clip on that channel's
 * audio source and plays it. A channel is a position in _soundPlayed, which OnWake fills from the
 * sources on the manager's own object. One instance is recorded and kept across scene loads, and
 * static access goes through Instance().
 */
#include "audio/SoundManager.h"

#include <string>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace pindrelle {

pd::Ref<SoundManager> SoundManager::_instance;

namespace {
// The effect channels: frequent short sounds, combo and end-of-level, rewards and warnings.
constexpr int kShortSounds = 0;
constexpr int kComboAndEnd = 1;
constexpr int kRewards = 2;
// Bounds the volume change. A fourth audio source would be gathered but neither played nor
// adjusted.
constexpr int kChannelCount = 3;
}  // namespace

void SoundManager::Describe(pd::Fields<SoundManager>& f) {
  f.Field("_soundPlayed", &SoundManager::_soundPlayed)
      .Field("basicBounceSound", &SoundManager::basicBounceSound)
      .Field("comboSound", &SoundManager::comboSound)
      .Field("missSound", &SoundManager::missSound)
      .Field("soundOfVictory", &SoundManager::soundOfVictory)
      .Field("soundOfDefeat", &SoundManager::soundOfDefeat)
      .Field("soundOfEnoughPoints", &SoundManager::soundOfEnoughPoints)
      .Field("tubeSound", &SoundManager::tubeSound)
      .Field("buttonClick", &SoundManager::buttonClick)
      .Field("colorPick", &SoundManager::colorPick)
      .Field("lastBallSound", &SoundManager::lastBallSound)
      .Field("gotGems", &SoundManager::gotGems)
      .Field("gotThreeGems", &SoundManager::gotThreeGems)
      .Static("_instance", &SoundManager::_instance)
      .Operation("PlayBasic", &SoundManager::PlayBasic)
      .Operation("PlayMiss", &SoundManager::PlayMiss)
      .Operation("PlayTubeSound", &SoundManager::PlayTubeSound)
      .Operation("PlayButtonClick", &SoundManager::PlayButtonClick)
      .Operation("PlayColorPick", &SoundManager::PlayColorPick)
      .Operation("PlayCombo", &SoundManager::PlayCombo)
      .Operation("PlayVictorySound", &SoundManager::PlayVictorySound)
      .Operation("PlayDefeatSound", &SoundManager::PlayDefeatSound)
      .Operation("PlayEnoughPointsSound", &SoundManager::PlayEnoughPointsSound)
      .Operation("PlayLastBallSound", &SoundManager::PlayLastBallSound)
      .Operation("PlayGotGems", &SoundManager::PlayGotGems)
      .Operation("PlayGotThreeGems", &SoundManager::PlayGotThreeGems)
      .Operation("MusicVolumeAdjustment", &SoundManager::MusicVolumeAdjustment)
      .Property<float>("CurrentMusicVolume", [](const SoundManager& s) { return s.CurrentMusicVolume(); });
}

SoundManager* SoundManager::Instance() {
  // The scene search runs only while no live instance is recorded. One found here may not have
  // woken yet; its later wake finds itself recorded and stays.
  if (!_instance) {
    if (SoundManager* found = pd::FindOfType<SoundManager>()) {
      _instance = found;
      pd::KeepAcrossScenes(found->Object());
    }
  }
  return _instance.Get();
}

void SoundManager::OnWake() {
  // Gathering comes first, so the instance has its channels by the time it is recorded.
  GatherChannels();
  BecomeOrLeave();
}

void SoundManager::GatherChannels() {
  // Positions are channel numbers, so leftover entries would push the fresh sources to higher
  // channels.
  _soundPlayed.clear();
  for (pd::AudioSource* source : Object().GetComponents<pd::AudioSource>()) _soundPlayed.emplace_back(source);
}

void SoundManager::BecomeOrLeave() {
  if (!_instance) {
    _instance = this;
    pd::KeepAcrossScenes(Object());
  } else if (_instance.Get() != this) {
    // The whole object goes, and the duplicate's audio sources with it.
    pd::Destroy(Object());
  }
}

// The quoted name is the clip's field name, which PlayOnChannel uses in its warning and passes to
// the source. Effects on the same channel share one source, so each call replaces the clip set by
// the one before.
void SoundManager::PlayBasic() { PlayOnChannel(kShortSounds, basicBounceSound, "basicBounceSound"); }
void SoundManager::PlayMiss() { PlayOnChannel(kShortSounds, missSound, "missSound"); }
void SoundManager::PlayTubeSound() { PlayOnChannel(kShortSounds, tubeSound, "tubeSound"); }
void SoundManager::PlayButtonClick() { PlayOnChannel(kShortSounds, buttonClick, "buttonClick"); }
void SoundManager::PlayButtonClickIfAny() {
  if (SoundManager* sound = Instance()) sound->PlayButtonClick();
}
void SoundManager::PlayColorPick() { PlayOnChannel(kShortSounds, colorPick, "colorPick"); }
void SoundManager::PlayCombo() { PlayOnChannel(kComboAndEnd, comboSound, "comboSound"); }
void SoundManager::PlayVictorySound() { PlayOnChannel(kComboAndEnd, soundOfVictory, "soundOfVictory"); }
void SoundManager::PlayDefeatSound() { PlayOnChannel(kComboAndEnd, soundOfDefeat, "soundOfDefeat"); }
void SoundManager::PlayEnoughPointsSound() { PlayOnChannel(kRewards, soundOfEnoughPoints, "soundOfEnoughPoints"); }
void SoundManager::PlayLastBallSound() { PlayOnChannel(kRewards, lastBallSound, "lastBallSound"); }
void SoundManager::PlayGotGems() { PlayOnChannel(kRewards, gotGems, "gotGems"); }
void SoundManager::PlayGotThreeGems() { PlayOnChannel(kRewards, gotThreeGems, "gotThreeGems"); }

void SoundManager::MusicVolumeAdjustment(float volume) {
  // Both limits matter: with two sources only channels 0 and 1 are set, and with five only the
  // first three.
  for (int channel = 0; channel < kChannelCount && channel < static_cast<int>(_soundPlayed.size()); ++channel)
    if (pd::AudioSource* source = _soundPlayed[channel].Get()) source->volume = volume;
}

float SoundManager::CurrentMusicVolume() const {
  // Channel 0 can speak for the others because MusicVolumeAdjustment gives them the same value. An
  // empty list and a source that no longer exists both lead to 1.
  const pd::AudioSource* first = _soundPlayed.empty() ? nullptr : _soundPlayed.front().Get();
  return first ? first->volume : 1.0f;
}

void SoundManager::PlayOnChannel(int channel, const pd::AudioClip& clip, const char* field) {
  // Only the upper bound is checked, as the callers pass the constants 0 to 2. With two sources,
  // PlayGotGems asks for channel 2, finds 2 < 2 false, and ends in the warning.
  pd::AudioSource* source = channel < static_cast<int>(_soundPlayed.size()) ? _soundPlayed[channel].Get() : nullptr;
  if (!source) {
    pd::Log::Warning("SoundManager on " + Object().Name() + " has no audio source for channel " +
                     std::to_string(channel) + ": " + field + " not played");
    return;
  }
  // The clip must be set before the source plays, or the channel's previous effect would still be
  // on it.
  source->clip = clip;
  source->PlaySound(channel, field);
}

}  // namespace pindrelle
