#pragma once
// The run's sound manager as the game's first scene makes it, built in code: a scene file
// gives an object one component of each type, and the manager plays on three audio sources.
#include <initializer_list>
#include <utility>

#include "audio/SoundManager.h"

namespace test_support {

/// A sound-manager field and the clip it plays.
using SoundClip = std::pair<pd::AudioClip pindrelle::SoundManager::*, const char*>;

/// The sound manager on a new object "Sound" of the active scene, on its three channels, with
/// the given clips; `keepAcrossScenes` keeps it for the run, as the game's own is kept.
pindrelle::SoundManager& MakeSoundManager(std::initializer_list<SoundClip> clips, bool keepAcrossScenes);

}  // namespace test_support
