#pragma once
// A world with the audio system over the recording device, the UI types and the four audio
// behaviours, over the Audio* scenes of tests/data/content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/AdjustMusicVolume.h"
#include "audio/AdjustSFXVolume.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "backends/headless/audio/RecordingAudioDevice.h"
#include "engine/audio/components/AudioSystem.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/core/World.h"
#include "engine/device/RandomControl.h"
#include "engine/events/EventLog.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "engine/ui/UiTypes.h"
#include "platform/World.h"

class AudioFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    pd::engine::SetContentFolder(PINDRELLE_TEST_DATA_DIR "/content");
    pd::engine::BuildList list = pd::engine::BuildList::Load();
    list.scenes = {"Empty", "AudioFirst", "AudioSecond", "AudioBarsAlone"};
    pd::engine::InstallBuildList(list);
    pd::engine::RegisterAudioTypes();
    pd::engine::RegisterUiTypes();
    pd::RegisterType(pd::TypeOf<pindrelle::SoundManager>());
    pd::RegisterType(pd::TypeOf<pindrelle::MusicManager>());
    pd::RegisterType(pd::TypeOf<pindrelle::AdjustMusicVolume>());
    pd::RegisterType(pd::TypeOf<pindrelle::AdjustSFXVolume>());
    pd::engine::SeedRandom(7);
    pd::engine::EventLog::SetEnabled(true);
    world.AddSystem(&audio);
  }
  void TearDown() override {
    world.Clear();
    pd::ResetStatics();
    pd::engine::EventLog::SetEnabled(false);
    pd::engine::TemplateStore::Instance().Clear();
  }

  void Load(const char* scene) { scenes.LoadNow(pd::engine::CurrentBuildList().IndexOf(scene)); }
  /// Asks for a scene as a button would; it replaces the active one at the end of the frame.
  void LoadAtEndOfFrame(const char* scene) {
    scenes.RequestLoad(pd::engine::CurrentBuildList().IndexOf(scene));
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  /// The names of the clips played since the last call, in order.
  std::vector<std::string> PlayedClips() {
    std::vector<std::string> names;
    for (const auto& play : device.DrainPlays()) names.push_back(play.clip);
    return names;
  }

  pd::engine::World world;
  pd::engine::SceneManager scenes{world};
  std::unique_ptr<pd::headless::RecordingAudioDevice> owned = std::make_unique<pd::headless::RecordingAudioDevice>();
  pd::headless::RecordingAudioDevice& device = *owned;
  pd::engine::AudioSystem audio{std::move(owned)};
};
