// The stored-key table: defaults on a fresh store, the two readers of "BallSize", composed
// keys, and the level number read from a scene name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/PrefsService.h"
#include "platform/Prefs.h"
#include "playerdata/LevelNumber.h"
#include "playerdata/StoredKeys.h"

namespace {

using namespace pindrelle;

// Each case starts by reinstalling the preferences, so values written by one test are not read
// back as stored values by the next.
class StoredKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { pd::engine::InstallPrefs(nullptr); }
};

TEST_F(StoredKeysTest, AFreshStoreReadsEveryKeyAsItsDefault) {
  EXPECT_EQ(Read(kPlayerCurrentMoney), 0);
  EXPECT_EQ(Read(kGemAmount), 0);
  EXPECT_EQ(Read(kAmountOfColorsBought), 1);
  EXPECT_EQ(Read(kCurrentColorPrice), 200);
  EXPECT_EQ(Read(kBouncinessPrice), 500);
  EXPECT_EQ(Read(kBouncesPrice), 400);
  EXPECT_EQ(Read(kSpeedPrice), 600);
  EXPECT_FLOAT_EQ(Read(kBouncinessUpgrade), 0.5f);
  EXPECT_EQ(Read(kNumberOfBounces), 4);
  EXPECT_FLOAT_EQ(Read(kBallMass), 10.0f);
  EXPECT_EQ(Read(kDailyRewardAmount), 1);
  EXPECT_EQ(Read(kShowAds), "true");
  // Composed keys carry a default too, so a level that was never played reads 0 without any setup.
  EXPECT_EQ(Read(LevelHighScoreKey(3)), 0);
  EXPECT_EQ(Read(LevelLockKey(1)), 0);
}

// The default must be applied before the upgrade is added: 15.0 + 0.5 stores 15.5. A reader that
// fell back to 0 would store 0.5 and shrink the ball.
TEST_F(StoredKeysTest, BallSizeHasOneDefaultSoTheFirstBouncesUpgradeGrowsTheBall) {
  EXPECT_FLOAT_EQ(Read(kBallSize), 15.0f);
  Write(kBallSize, Read(kBallSize) + 0.5f);  // the first bounces upgrade
  EXPECT_FLOAT_EQ(pd::Prefs::GetFloat("BallSize"), 15.5f);
}

// Values go in through the typed keys and are read back by plain name, which pins both the
// immediate write and the exact spelling of each stored name.
TEST_F(StoredKeysTest, WritesGoToTheStoreAtOnceUnderTheKeysName) {
  Write(kPlayerCurrentMoney, 1200);
  Write(kShowAds, "false");
  Write(LevelLockKey(5), 1);
  EXPECT_EQ(pd::Prefs::GetInt("PlayerCurrentMoney"), 1200);
  EXPECT_EQ(pd::Prefs::GetString("ShowAds"), "false");
  EXPECT_EQ(pd::Prefs::GetInt("Level5Lock"), 1);
  pd::Prefs::DeleteAll();
  EXPECT_EQ(Read(kShowAds), "true") << "after delete-all the ad-free flag reads as never set";
}

// SelectableKeyOf puts "Selectable" before an object name, so "Color3(Clone)" gets the same form
// of key as SelectableColorKey. HighScoreKeyOf does likewise for a scene name, appending "HS".
TEST(ComposedKeys, AreNamedAfterTheirParts) {
  const std::vector<std::pair<std::string, std::string>> keys = {
      {LevelHighScoreKey(3).name, "Level3HS"},
      {LevelHighScoreKey(0).name, "Level0HS"},
      {HighScoreKeyOf("Level12").name, "Level12HS"},
      {LevelLockKey(10).name, "Level10Lock"},
      {SelectableColorKey(0).name, "SelectableColor0(Clone)"},
      {SelectableColorKey(7).name, "SelectableColor7(Clone)"},
      {SelectableKeyOf("Color3(Clone)").name, "SelectableColor3(Clone)"},
      {TrailLockKey(2).name, "TrailLock2"},
  };
  for (const auto& [key, expected] : keys) EXPECT_EQ(key, expected);
  EXPECT_EQ(LevelLockKey(1).defaultValue, 0);
}

// Every "Level" is removed, wherever it stands, and outer whitespace is dropped. What remains must
// be one whole decimal with at most one sign, otherwise the result is 0: "3b", "1 2" and "+-1"
// fail, and 99999999999 does not fit a 32-bit int.
TEST(LevelNumber, IsTheSceneNameWithoutLevelTrimmedAndReadAsADecimal) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"Level1", 1},     {"Level12", 12},    {"Level 7 ", 7},  {"Level007", 7}, {"Level-2", -2},
      {"Level+4", 4},    {"LevelLevel3", 3}, {"3Level", 3},    {"Level", 0},    {"Menu", 0},
      {"FinalScene", 0}, {"Level3b", 0},     {"Level 1 2", 0}, {"Level+-1", 0}, {"Level99999999999", 0},
      {"", 0},           {"Level\t5\n", 5},
  };
  for (const auto& [name, number] : cases) EXPECT_EQ(LevelNumberOf(name), number) << '"' << name << '"';
}

}  // namespace
