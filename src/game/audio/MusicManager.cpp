/*
 * One manager is kept across scene loads and starts a new song whenever its audio source is
 * silent. The first instance to wake, or to be found by instance(), is recorded in _instance;
 * while it lives, another one that wakes destroys its own object. OnWake fetches the source that
 * OnFrame and Play depend on.
 */
#include "audio/MusicManager.h"

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace pindrelle {

pd::Ref<MusicManager> MusicManager::_instance;

void MusicManager::Describe(pd::Fields<MusicManager>& f) {
  f.Field("songs", &MusicManager::songs)
      .Field("_musicPlayed", &MusicManager::_musicPlayed)
      .Static("_instance", &MusicManager::_instance)
      .Operation("Play", &MusicManager::Play)
      .Operation("MusicVolumeAdjustment", &MusicManager::MusicVolumeAdjustment)
      .Property<float>("CurrentMusicVolume", [](const MusicManager& m) { return m.CurrentMusicVolume(); });
}

MusicManager* MusicManager::instance() {
  if (!_instance) {
    if (MusicManager* found = pd::FindOfType<MusicManager>()) {
      _instance = found;
      pd::KeepAcrossScenes(found->Object());
    }
  }
  return _instance.Get();
}

void MusicManager::OnWake() {
  _musicPlayed = Object().GetComponent<pd::AudioSource>();
  BecomeOrLeave();
}

// An instance that instance() recorded before its own wake matches neither branch and simply
// stays.
void MusicManager::BecomeOrLeave() {
  if (!_instance) {
    _instance = this;
    pd::KeepAcrossScenes(Object());
  } else if (_instance.Get() != this) {
    pd::Destroy(Object());
  }
}

// The per-frame check, not the source, chains the songs: each plays to its end, then the
// next is drawn.
void MusicManager::OnFrame() {
  if (_musicPlayed && !_musicPlayed->IsPlaying()) Play();
}

void MusicManager::Play() {
  if (!_musicPlayed) return;
  if (songs.empty()) {
    if (!warnedNoSongs_) pd::Log::Warning("MusicManager on " + Object().Name() + " has no songs: no music plays");
    warnedNoSongs_ = true;
    return;
  }
  // The empty list has to be ruled out before this draw. Three songs give Range(0, 3) for the
  // indexes 0 to 2, and the song just played is not excluded, so it can repeat.
  const int index = pd::Random::Range(0, static_cast<int>(songs.size()));
  _musicPlayed->clip = songs[index];
  _musicPlayed->PlayMusic();
}

void MusicManager::MusicVolumeAdjustment(float volume) {
  if (_musicPlayed) _musicPlayed->volume = volume;
}

float MusicManager::CurrentMusicVolume() const { return _musicPlayed ? _musicPlayed->volume : 1.0f; }

}  // namespace pindrelle
