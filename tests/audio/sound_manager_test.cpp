// SoundManager: each effect on its channel, a later play on a channel cuts the earlier off,
// and the run keeps one instance across scene loads.
#include "AudioFixture.h"
#include "platform/FieldCodecs.h"
#include "platform/UiScrollbar.h"

namespace {

using pindrelle::SoundManager;

// Plays effects through the SoundManager, by operation name or by direct call, and checks them in
// two places: the recording device, which knows clips and voices, and the event log, which knows
// channels and field names. Other tests follow the single instance through a scene change, a lost
// instance pointer and a relaunch. Set-up drains the log after loading but runs no frame, so the
// music has not started and stays out of the recorded plays until a test steps the world.
class SoundManagerTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    Load("AudioFirst");
    pd::engine::EventLog::Drain();
  }
  /// Invokes a registered operation by its name, as a bound button or the protocol would.
  void Call(const char* operation) {
    SoundManager* sound = SoundManager::Instance();
    // A failing ASSERT returns from this helper only; the calling test goes on and then fails on
    // its own checks.
    ASSERT_NE(sound, nullptr);
    const pd::OperationInfo* op = sound->Type().FindOperation(operation);
    ASSERT_NE(op, nullptr) << operation;
    op->invoke(*sound, nullptr);
  }
};

// Every row is checked twice: the log names the effect by the manager's field, the device by the
// clip in it. PlayBasic, for instance, logs basicBounceSound on channel 0 and plays Hit0.
TEST_F(SoundManagerTest, EveryEffectPlaysItsClipOnItsChannelAndNamesChannelAndField) {
  struct Case {
    const char* operation;
    int channel;
    const char* field;
    const char* clip;
  };
  const Case cases[] = {
      {"PlayBasic", 0, "basicBounceSound", "Hit0"},
      {"PlayMiss", 0, "missSound", "Miss"},
      {"PlayTubeSound", 0, "tubeSound", "Tube"},
      {"PlayButtonClick", 0, "buttonClick", "ButtonClick"},
      {"PlayColorPick", 0, "colorPick", "Pick"},
      {"PlayCombo", 1, "comboSound", "Combo"},
      {"PlayVictorySound", 1, "soundOfVictory", "Victory"},
      {"PlayDefeatSound", 1, "soundOfDefeat", "Defeat"},
      {"PlayEnoughPointsSound", 2, "soundOfEnoughPoints", "EnoughPoints"},
      {"PlayLastBallSound", 2, "lastBallSound", "LastBall"},
      {"PlayGotGems", 2, "gotGems", "Coin"},
      {"PlayGotThreeGems", 2, "gotThreeGems", "Reward"},
  };
  // -1 means no voice seen yet. The first effect on a channel fills in its voice and the later
  // ones must use the same, so the test does not assume that voice numbers equal channel numbers.
  int voiceOfChannel[3] = {-1, -1, -1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    Call(c.operation);
    EXPECT_EQ(pd::engine::EventLog::Drain(),
              (nlohmann::json{{{"kind", "sound"}, {"channel", c.channel}, {"clip", c.field}}}));
    const auto plays = device.DrainPlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, c.clip);
    if (voiceOfChannel[c.channel] < 0) voiceOfChannel[c.channel] = plays[0].voice;
    EXPECT_EQ(plays[0].voice, voiceOfChannel[c.channel]) << "one voice per channel";
  }
  EXPECT_NE(voiceOfChannel[0], voiceOfChannel[1]);
  EXPECT_NE(voiceOfChannel[1], voiceOfChannel[2]);
  EXPECT_NE(voiceOfChannel[0], voiceOfChannel[2]);
}

TEST_F(SoundManagerTest, TwoEffectsOnOneChannelInAFrameLeaveTheSecondOtherChannelsOverlap) {
  SoundManager& sound = *SoundManager::Instance();
  sound.PlayVictorySound();  // channel 1, 2.7 s
  sound.PlayMiss();          // channel 0, 0.21 s
  sound.PlayButtonClick();   // channel 0 again, 0.035 s: the miss is cut off
  const auto plays = device.DrainPlays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[1].voice, plays[2].voice);
  // Three frames are 0.05 s: longer than the click's 0.035 s but far shorter than the miss's 0.21
  // s. Had the miss kept its voice, that voice would still be playing.
  Frames(3);  // the click's length, well short of the miss's
  EXPECT_FALSE(device.IsPlaying(plays[2].voice)) << "only the click was left on channel 0";
  EXPECT_TRUE(device.IsPlaying(plays[0].voice)) << "the victory sound goes on beside channel 0";
}

// Both managers must outlive the scene change with their volumes, clips and running sounds, while
// the copies the second scene brings are gone by the end of the loading frame.
TEST_F(SoundManagerTest, ACopyInALaterSceneDestroysItselfInTheSameFrameAndTheFirstPlaysOn) {
  SoundManager* first = SoundManager::Instance();
  pindrelle::MusicManager* music = pindrelle::MusicManager::instance();
  ASSERT_NE(music, nullptr);
  Frames(1);
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"Song0"});
  // The bars set the volumes every frame while they stand; the second scene has none.
  pd::FindByName("Canvas/SfxBar")->GetComponent<pd::Scrollbar>()->SetValue(0.3f);
  pd::FindByName("Canvas/MusicBar")->GetComponent<pd::Scrollbar>()->SetValue(0.5f);
  // One frame for the bars to hand their new values to the managers.
  Frames(1);
  first->PlayVictorySound();
  // Forgets the victory sound's start, so that a play found after the load can only be a new one.
  device.DrainPlays();

  LoadAtEndOfFrame("AudioSecond");
  ASSERT_EQ(scenes.ActiveName(), "AudioSecond");
  EXPECT_EQ(pd::FindAllOfType<SoundManager>(), std::vector<SoundManager*>{first});
  EXPECT_EQ(pd::FindAllOfType<pindrelle::MusicManager>(), std::vector<pindrelle::MusicManager*>{music});
  // The instance belongs to the survivor scene, not to the one that was replaced.
  EXPECT_EQ(first->Object().SceneId(), pd::engine::World::kSurvivorScene);
  EXPECT_EQ(SoundManager::Instance(), first);
  // On SoundManager this getter gives the effects volume, despite its name. 0.3 and 0.5 differ
  // from the 0.9 and 0.7 that AudioFirst starts with, so they must have come from the bars.
  EXPECT_FLOAT_EQ(first->CurrentMusicVolume(), 0.3f);
  EXPECT_FLOAT_EQ(music->CurrentMusicVolume(), 0.5f);
  EXPECT_EQ(first->comboSound.Name(), "Combo") << "the first one's clips stay";

  Frames(2);
  EXPECT_TRUE(PlayedClips().empty()) << "neither the song nor the victory sound was cut or restarted";
  first->PlayCombo();
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"Combo"});
}

TEST_F(SoundManagerTest, TheInstanceIsLookedUpWhenNoneIsRecordedAndIsNullWithoutAManager) {
  SoundManager* live = SoundManager::Instance();
  // Only the recorded pointer is lost here; the manager still stands in the world, and Instance
  // has to find it there.
  SoundManager::_instance = nullptr;
  EXPECT_EQ(SoundManager::Instance(), live);

  // Now the objects go as well as the statics, so neither the pointer nor a search can yield a
  // manager.
  world.Clear();
  pd::ResetStatics();
  Load("Empty");
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  EXPECT_EQ(pindrelle::MusicManager::instance(), nullptr);
}

// Clearing the world and resetting the statics stands for a relaunch. Both volumes are first set
// to 0, so a value carried over could not be mistaken for the scene's own.
TEST_F(SoundManagerTest, ARelaunchStartsAgainFromTheScenesVolumes) {
  SoundManager::Instance()->MusicVolumeAdjustment(0.0f);
  pindrelle::MusicManager::instance()->MusicVolumeAdjustment(0.0f);
  world.Clear();
  pd::ResetStatics();
  Load("AudioFirst");
  EXPECT_FLOAT_EQ(SoundManager::Instance()->CurrentMusicVolume(), 0.9f);
  EXPECT_FLOAT_EQ(pindrelle::MusicManager::instance()->CurrentMusicVolume(), 0.7f);
}

}  // namespace
