// The stored-key table: defaults on a fresh store, the two readers of "BallSize", composed
// keys, values outside their key's range, and the level number read from a scene name.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "common/StoredKeys.h"
#include "engine/events/EventLog.h"
#include "engine/prefs/PrefsService.h"
#include "platform/Prefs.h"
#include "playerdata/LevelNumber.h"
#include "support/RecordedEvents.h"

namespace {

using namespace pindrelle;

// Each test starts with InstallPrefs(nullptr) in SetUp, so a value stored by one test must not
// show up in the next; the defaults test below depends on that.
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
  EXPECT_EQ(Read(LevelHighScoreKey(3)), 0);
  // Level 1 reads as locked too. The 1 that opens it is written when the level list is opened, as
  // the level select tests show, and does not come from this default.
  EXPECT_EQ(Read(LevelLockKey(1)), 0);
}

TEST_F(StoredKeysTest, BallSizeHasOneDefaultSoTheFirstBouncesUpgradeGrowsTheBall) {
  EXPECT_FLOAT_EQ(Read(kBallSize), 15.0f);
  // Nothing is stored yet, so Read supplies 15 and the write stores 15 + 0.5 = 15.5. A reader that
  // took 0 for an unset key would store 0.5 instead.
  Write(kBallSize, Read(kBallSize) + 0.5f);  // the first bounces upgrade
  EXPECT_FLOAT_EQ(pd::Prefs::GetFloat("BallSize"), 15.5f);
}

// Values go in through the typed keys and are checked through pd::Prefs under literal names, so a
// wrong key name or a delayed write fails here.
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

// A damaged store (edited by hand, or broken) must not wedge a level: a body of no mass never
// moves, a bounciness past the material's range never fires a shot.
TEST_F(StoredKeysTest, AValueOutsideItsKeysRangeReadsAsTheDefaultWithOneWarning) {
  // The warnings are counted from the event log, so it must be on, and lines left from earlier
  // must be drained before the first count.
  pd::engine::EventLog::SetEnabled(true);
  test_support::DrainLogLines();
  struct FloatCase {
    // A reference is enough for the named key constants. A key composed inside the table would be
    // a temporary and leave it dangling, so IntCase holds a copy.
    const FloatKey& key;
    float stored;
  };
  // NaN compares false with both ends of a range, so a check written as "below the minimum or
  // above the maximum" would let it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<FloatCase> floats = {{kBallMass, 0.0f},
                                         {kBallMass, -5.0f},
                                         {kBallMass, 2e6f},
                                         {kBallMass, nan},
                                         {kBouncinessUpgrade, 100.0f},
                                         {kBouncinessUpgrade, -1.0f},
                                         {kBouncinessUpgrade, 1e30f},
                                         {kBallSize, 0.0f},
                                         {kBallSize, -3.0f}};
  for (const FloatCase& c : floats) {
    SCOPED_TRACE(std::string(c.key.name) + " " + std::to_string(c.stored));
    pd::Prefs::SetFloat(c.key.name, c.stored);
    EXPECT_EQ(Read(c.key), c.key.defaultValue);
    // The second read of the same bad value must be silent. A different bad value warns again:
    // kBallMass is damaged four ways in this table, and each way must log one line.
    EXPECT_EQ(Read(c.key), c.key.defaultValue);
    const std::vector<std::string> lines = test_support::DrainLogLines();
    ASSERT_EQ(lines.size(), 1u) << "one warning however often it is read";
    EXPECT_NE(lines[0].find("stored value " + std::string(c.key.name) + " = "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("read as its default"), std::string::npos) << lines[0];
  }
  struct IntCase {
    IntKey key;
    std::int32_t stored;
  };
  // 0 and 8 lie just outside the daily reward's 1..7 cycle, so an off-by-one in either bound shows
  // here.
  const std::vector<IntCase> ints = {{kNumberOfBounces, 2000000000}, {kNumberOfBounces, -3},
                                     {kDailyRewardAmount, 0},        {kDailyRewardAmount, 8},
                                     {kBouncesUpgradeStage, 40},     {kPlayerCurrentMoney, -1}};
  for (const IntCase& c : ints) {
    SCOPED_TRACE(std::string(c.key.name) + " " + std::to_string(c.stored));
    pd::Prefs::SetInt(c.key.name, c.stored);
    EXPECT_EQ(Read(c.key), c.key.defaultValue);
    EXPECT_EQ(test_support::DrainLogLines().size(), 1u);
  }
  // A composed key carries a range as well: 7 is no valid lock value and reads as 0, so a damaged
  // entry does not unlock the level.
  pd::Prefs::SetInt("Level4Lock", 7);
  EXPECT_EQ(Read(LevelLockKey(4)), 0);
  EXPECT_EQ(test_support::DrainLogLines().size(), 1u);

  // The ends of a range are in it, and so is what the shop makes of eleven upgrades.
  pd::Prefs::SetFloat("BallMass", 4.5f);
  pd::Prefs::SetFloat("BouncinessUpgrade", pd::PhysicsMaterial2D::kMaxBounciness);
  // The default of 4 bounces plus eleven steps of 1 gives 15, just as a mass of 10 less eleven
  // steps of 0.5 gives 4.5.
  pd::Prefs::SetInt("NumberOfBounces", 15);
  pd::Prefs::SetInt("DailyRewardAmount", 7);
  EXPECT_FLOAT_EQ(Read(kBallMass), 4.5f);
  EXPECT_FLOAT_EQ(Read(kBouncinessUpgrade), pd::PhysicsMaterial2D::kMaxBounciness);
  EXPECT_EQ(Read(kNumberOfBounces), 15);
  EXPECT_EQ(Read(kDailyRewardAmount), 7);
  EXPECT_TRUE(test_support::DrainLogLines().empty());

  // Mended, then damaged again the same way: warned again.
  pd::Prefs::DeleteAll();
  // Reading each key while its value is good again is what lets the next damage be reported. These
  // reads must log nothing themselves, since the count below allows one line in total.
  for (const FloatCase& c : floats) Read(c.key);
  for (const IntCase& c : ints) Read(c.key);
  Read(LevelLockKey(4));
  pd::Prefs::SetFloat("BallMass", 0.0f);
  EXPECT_EQ(Read(kBallMass), 10.0f);
  EXPECT_EQ(test_support::DrainLogLines().size(), 1u);
  // The same mending read again, so that the warning just given does not silence one in a later
  // test.
  pd::Prefs::DeleteAll();
  Read(kBallMass);
  pd::engine::EventLog::SetEnabled(false);
}

TEST(ComposedKeys, AreNamedAfterTheirParts) {
  // These exact strings are the names values are stored under. With any other spelling, an entry
  // already in a store would no longer be found and its default would be read.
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

// "Level" is removed wherever it stands, blanks around the rest are trimmed, and what remains must
// be one whole number with at most one sign. "Level 7 " leaves " 7 " and gives 7; "Level 1 2" and
// a number too large for an int give 0. So 0 also means that the name holds no number.
TEST(LevelNumber, IsTheSceneNameWithoutLevelTrimmedAndReadAsADecimal) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"Level1", 1},     {"Level12", 12},    {"Level 7 ", 7},  {"Level007", 7}, {"Level-2", -2},
      {"Level+4", 4},    {"LevelLevel3", 3}, {"3Level", 3},    {"Level", 0},    {"Menu", 0},
      {"FinalScene", 0}, {"Level3b", 0},     {"Level 1 2", 0}, {"Level+-1", 0}, {"Level99999999999", 0},
      {"", 0},           {"Level\t5\n", 5},
  };
  // The quotes make leading and trailing blanks of a failing name visible.
  for (const auto& [name, number] : cases) EXPECT_EQ(LevelNumberOf(name), number) << '"' << name << '"';
}

}  // namespace
