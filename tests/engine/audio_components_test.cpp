// Audio sources over the recording device: one voice per source, a new clip cuts the old one
// off, is-playing follows the clip's length in real time, and the sound and music events.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "backends/headless/audio/RecordingAudioDevice.h"
#include "engine/audio/components/AudioSystem.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/core/World.h"
#include "engine/events/EventLog.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "platform/Audio.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

using test_support::kFrame;

// Runs audio sources against a recording device, which lists each play with its voice, clip and
// volume, so nothing has to be heard.
class AudioComponentsTest : public test_support::TestWorld {
 protected:
  AudioComponentsTest() : TestWorld({.audio = true, .events = true}) {}

  void SetUp() override {
    TestWorld::SetUp();
    // Both scenes are put on the build list here because two tests look up their index in it.
    AddScenes({"AudioSources", "AudioBadClip"});
    LoadScene("Empty");
  }
  void RegisterTypes() override { pd::engine::RegisterAudioTypes(); }
  // Makes a new object with one source on it. Nothing plays until the test calls Play.
  pd::AudioSource& Source(const char* clip) {
    pd::AudioSource& source = pd::CreateObject("Source").AddComponent<pd::AudioSource>();
    source.clip = pd::AudioClip::Named(clip);
    return source;
  }
  /// Whole frames of 1/60 s that `clip` lasts, rounded up.
  static int FramesOf(const char* clip) {
    // Rounded up because a clip is still playing during a frame it fills only in part: one of 10.2
    // frames is over after 11.
    return static_cast<int>(std::ceil(pd::AudioClip::Named(clip).Length() / kFrame));
  }
};

TEST_F(AudioComponentsTest, IsPlayingFollowsTheClipLengthInRealTimeEvenWhenGameTimeStands) {
  pd::AudioSource& source = Source("Victory");
  // Game time stands still for the whole test, so an end of the clip can come only from real time.
  pd::Time::SetTimeScale(0.0f);
  source.Play();
  const int length = FramesOf("Victory");
  // Guards the boundary check below: with a very short clip, the look one frame before the end
  // would show little.
  ASSERT_GT(length, 2);
  Frames(length - 1);
  EXPECT_TRUE(source.IsPlaying());
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());

  source.loop = true;
  source.Play();
  // Three lengths without a break: a source that ignored loop would have stopped after the first.
  Frames(3 * length);
  EXPECT_TRUE(source.IsPlaying()) << "a looping clip plays until Stop";
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioComponentsTest, ANewClipOnTheSameSourceCutsTheOldOffAndOtherSourcesOverlap) {
  pd::AudioSource& source = Source("Victory");
  pd::AudioSource& other = Source("Defeat");
  source.Play();
  other.Play();
  Frames(1);
  source.clip = pd::AudioClip::Named("Tube");
  source.Play();
  // The plays come in call order: Victory, Defeat, Tube. The first and third share a voice because
  // they come from the same source.
  const auto plays = device.DrainPlays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].voice, plays[2].voice);
  EXPECT_NE(plays[0].voice, plays[1].voice);
  EXPECT_EQ(plays[2].clip, "Tube");

  // Victory and Defeat both last far longer than Tube, so a source still playing here would mean
  // that Victory had not been cut off.
  Frames(FramesOf("Tube"));
  EXPECT_FALSE(source.IsPlaying()) << "the short clip ended; the long one it replaced is gone";
  EXPECT_TRUE(other.IsPlaying());
}

TEST_F(AudioComponentsTest, SoundAndMusicPlaysAreRecordedWithChannelAndNamePlainPlaysAreNot) {
  // Empties the log of what the set-up recorded, as the comparison below is for the exact list.
  pd::engine::EventLog::Drain();
  pd::AudioSource& source = Source("Combo");
  source.Play();
  // The event carries the name given in the call, comboSound, and not the name of the clip, Combo.
  // PlayMusic takes no name and records the clip's.
  source.PlaySound(1, "comboSound");
  source.clip = pd::AudioClip::Named("Song2");
  source.PlayMusic();
  EXPECT_EQ(pd::engine::EventLog::Drain(), (nlohmann::json{{{"kind", "sound"}, {"channel", 1}, {"clip", "comboSound"}},
                                                           {{"kind", "music"}, {"clip", "Song2"}}}));
}

TEST_F(AudioComponentsTest, AFieldWriteOfTheVolumeReachesWhatIsPlayingByTheEndOfTheFrame) {
  pd::AudioSource& source = Source("Victory");
  source.volume = 0.8f;
  source.Play();
  EXPECT_FLOAT_EQ(device.DrainPlays().at(0).volume, 0.8f);
  // A plain field write, with no call that could pass it on; the frame that follows brings it to
  // the device.
  source.volume = 0.0f;
  Frames(1);
  EXPECT_FLOAT_EQ(device.Volume(0), 0.0f);
  EXPECT_TRUE(source.IsPlaying()) << "silent is not stopped";
}

TEST_F(AudioComponentsTest, AnUnsetClipPlaysNothingAndCutsOffWhatPlayed) {
  pd::AudioSource& source = Source("Victory");
  source.Play();
  // A default clip is the unset one. PlaySound must end Victory all the same, yet send the device
  // no second play, so the count stays at 1.
  source.clip = pd::AudioClip{};
  source.PlaySound(0, "missSound");
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(device.DrainPlays().size(), 1u);
}

TEST_F(AudioComponentsTest, ADisabledOrDestroyedSourceFallsSilentAndItsVoiceServesTheNext) {
  pd::AudioSource& first = Source("Victory");
  first.Play();
  // Switching the object off silences the source at once; no frame runs before the check.
  first.Object().SetActive(false);
  EXPECT_FALSE(first.IsPlaying());

  first.Object().SetActive(true);
  first.Play();
  pd::Destroy(first.Object());
  // Destruction is followed by a frame before the device is asked about the voice.
  Frames(1);
  EXPECT_FALSE(device.IsPlaying(0));
  pd::AudioSource& next = Source("Tube");
  next.Play();
  // Voice 0 was the destroyed source's, so getting it again shows that it was given back.
  EXPECT_EQ(device.DrainPlays().back().voice, 0) << "voices are reused, not leaked";
  EXPECT_TRUE(next.IsPlaying());
}

TEST_F(AudioComponentsTest, ASceneFileNamesClipsGivesAnObjectSeveralSourcesAndPlaysOnWake) {
  scenes.LoadNow(pd::engine::CurrentBuildList().IndexOf("AudioSources"));
  auto* speaker = pd::FindByName("Speaker")->GetComponent<pd::AudioSource>();
  EXPECT_EQ(speaker->clip.Name(), "Victory");
  EXPECT_TRUE(speaker->IsPlaying());
  const auto plays = device.DrainPlays();
  // Only Speaker starts by itself when the scene loads; a play from Quiet or Channels would raise
  // the count.
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
  EXPECT_FALSE(pd::FindByName("Quiet")->GetComponent<pd::AudioSource>()->clip);

  const auto channels = pd::FindByName("Channels")->GetComponents<pd::AudioSource>();
  ASSERT_EQ(channels.size(), 3u) << "each entry of a type in a scene file is a component of its own";
  // The volumes 0.1, 0.2 and 0.3 also fix the order in which GetComponents returns the sources.
  for (size_t i = 0; i < channels.size(); ++i) EXPECT_FLOAT_EQ(channels[i]->volume, 0.1f * static_cast<float>(i + 1));
}

TEST_F(AudioComponentsTest, AnUnknownClipNameFailsTheLoadWithTheNamesThatExist) {
  try {
    scenes.LoadNow(pd::engine::CurrentBuildList().IndexOf("AudioBadClip"));
    // Reached only if the bad clip name was let through.
    FAIL() << "the scene loaded";
  } catch (const pd::engine::ContentError& e) {
    // The message has to name the scene, the clip it asked for and the clips that exist, songs
    // included.
    const std::string what = e.what();
    EXPECT_NE(what.find("AudioBadClip"), std::string::npos) << what;
    EXPECT_NE(what.find("no audio clip named 'NoSuchSound'"), std::string::npos) << what;
    EXPECT_NE(what.find("Hit0, Hit1"), std::string::npos) << what;
    EXPECT_NE(what.find("Song2"), std::string::npos) << what;
  }
}

}  // namespace
