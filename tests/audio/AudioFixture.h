#pragma once
// A world with the audio system over the recording device, the UI types and the four audio
// behaviours, over the Audio* scenes of tests/data/content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "audio/AdjustMusicVolume.h"
#include "audio/AdjustSFXVolume.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/device/RandomControl.h"
#include "engine/events/EventLog.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/TemplateStore.h"
#include "engine/ui/UiTypes.h"
#include "platform/World.h"
#include "support/TestWorld.h"

using test_support::kFrame;

class AudioFixture : public test_support::TestWorld {
 protected:
  AudioFixture() : TestWorld({.audio = true, .events = true}) {}

  void SetUp() override {
    TestWorld::SetUp();
    pd::engine::SeedRandom(7);
  }
  void InstallContent() override {
    pd::engine::SetContentFolder(PINDRELLE_TEST_DATA_DIR "/content");
    pd::engine::BuildList list = pd::engine::BuildList::Load();
    list.scenes = {"Empty", "AudioFirst", "AudioSecond", "AudioBarsAlone"};
    pd::engine::InstallBuildList(list);
  }
  void RegisterTypes() override {
    pd::engine::RegisterAudioTypes();
    pd::engine::RegisterUiTypes();
    test_support::Register<pindrelle::SoundManager, pindrelle::MusicManager, pindrelle::AdjustMusicVolume,
                           pindrelle::AdjustSFXVolume>();
  }

  void Load(const char* scene) { LoadScene(scene); }
  /// Asks for a scene as a button would; it replaces the active one at the end of the frame.
  void LoadAtEndOfFrame(const char* scene) {
    scenes.RequestLoad(pd::engine::CurrentBuildList().IndexOf(scene));
    Frames(1);
  }
  /// The names of the clips played since the last call, in order.
  std::vector<std::string> PlayedClips() {
    std::vector<std::string> names;
    for (const auto& play : device.DrainPlays()) names.push_back(play.clip);
    return names;
  }
};
