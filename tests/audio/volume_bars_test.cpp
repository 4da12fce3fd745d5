// The two volume scroll bars: each starts at its side's volume and sets only its side.
#include "AudioFixture.h"
#include "platform/UiScrollbar.h"

namespace {

// Moves the scroll bars of a loaded scene, runs a frame so that they pass their values on, and
// reads the resulting volumes from the device's voices. One scene has both managers, the other has
// the bars alone.
class VolumeBarsTest : public AudioFixture {
 protected:
  pd::Scrollbar& Bar(const char* name) {
    return *pd::FindByName(std::string("Canvas/") + name)->GetComponent<pd::Scrollbar>();
  }
};

TEST_F(VolumeBarsTest, EachBarStartsAtItsSidesVolumeAndAtZeroSilencesThatSideOnly) {
  Load("AudioFirst");
  pindrelle::SoundManager& sound = *pindrelle::SoundManager::Instance();
  Frames(1);  // starts run; the music begins
  EXPECT_FLOAT_EQ(Bar("MusicBar").value, 0.7f);
  EXPECT_FLOAT_EQ(Bar("SfxBar").value, 0.9f);
  sound.PlayBasic();
  sound.PlayCombo();
  sound.PlayGotGems();
  // Nothing was drained since loading, so the song started by the first frame comes first,
  // followed by the effects on channels 0, 1 and 2. Index i below is therefore channel i - 1.
  const auto plays = device.DrainPlays();
  ASSERT_EQ(plays.size(), 4u);
  const int songVoice = plays[0].voice;

  Bar("SfxBar").SetValue(0.0f);
  Frames(1);
  for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(device.Volume(plays[i].voice), 0.0f) << "channel " << i - 1;
  EXPECT_FLOAT_EQ(device.Volume(songVoice), 0.7f);

  Bar("SfxBar").SetValue(0.5f);
  Bar("MusicBar").SetValue(0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(device.Volume(songVoice), 0.0f);
  for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(device.Volume(plays[i].voice), 0.5f) << "channel " << i - 1;
  EXPECT_FLOAT_EQ(sound.CurrentMusicVolume(), 0.5f);
}

// With no manager to ask, the bars keep the values they come with, 0.4 and 0.6, and moving them
// must neither fail nor start a sound.
TEST_F(VolumeBarsTest, WithoutManagersTheBarsKeepTheirValuesAndMoveNothing) {
  Load("AudioBarsAlone");
  Frames(1);
  EXPECT_FLOAT_EQ(Bar("MusicBar").value, 0.4f);
  EXPECT_FLOAT_EQ(Bar("SfxBar").value, 0.6f);
  Bar("MusicBar").SetValue(0.1f);
  Bar("SfxBar").SetValue(0.2f);
  Frames(1);
  EXPECT_TRUE(device.DrainPlays().empty());
}

}  // namespace
