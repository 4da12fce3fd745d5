// The level list: one button per level of the build, made in twos, their locks, scores and
// highlights, the scroll target and its short slide, and what pressing a button does.
#include <string>
#include <vector>

#include "NavigationWorld.h"
#include "platform/Prefs.h"

namespace navigation_test {
namespace {

using pindrelle::LevelList;
using pindrelle::LevelListTargetX;
using pindrelle::LevelSelect;

TEST(LevelListTarget, TheLastUnlockedLevelsColumnShiftedBackByPositionOfNextLevel) {
  struct Case {
    std::vector<std::int32_t> locks;
    std::int32_t positionOfNextLevel;
    float x;
  };
  const std::vector<Case> cases{
      {{0, 0, 0, 0}, 0, -462.5f},                 // nothing unlocked: L = -1, C = 0
      {{1, 0, 0, 0, 0, 0}, 0, -462.5f},           // level 1: C = 1/3
      {{1, 1, 1, 1, 0, 0}, 0, -610.5f},           // levels 1-4: C = 4/3
      {{1, 1, 1, 1, 1, 1, 1, 0, 0}, 0, -758.5f},  // levels 1-7: C = 7/3
      {{1, 0, 0}, 1, -314.5f},                    // floor(1/3 - 1) = -1
      {{1, 1, 1, 1, 1, 1, 0}, 1, -610.5f},        // floor(2 - 1) = 1
      {{1, 2, 1, 0, 1, 0}, 0, -610.5f},           // only an exact 1 counts; the last one wins
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(LevelListTargetX(c.locks, c.positionOfNextLevel), c.x) << testing::PrintToString(c.locks);
}

TEST(LevelListTarget, WithTheColumnsInViewGivenTheSlideStopsWhereTheLastColumnFillsTheView) {
  const std::vector<std::int32_t> twentyOpen(20, 1);  // 7 columns
  std::vector<std::int32_t> thirtyFourOpen(30, 0);    // 10 columns
  for (int i = 0; i < 4; ++i) thirtyFourOpen[static_cast<size_t>(i)] = 1;
  const std::vector<std::int32_t> thirtyOpen(30, 1);
  struct Case {
    const std::vector<std::int32_t>& locks;
    std::int32_t columnsInView;
    float x;
  };
  const std::vector<Case> cases{
      {twentyOpen, 0, -1350.5f},     // no limit: floor(20/3) = 6 columns back
      {twentyOpen, 7, -462.5f},      // the whole list fits: it never slides
      {thirtyFourOpen, 7, -610.5f},  // within the limit the column of level 4 as before
      {thirtyOpen, 7, -906.5f},      // 10 columns, 7 in view: at most 3 back
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(LevelListTargetX(c.locks, 0, c.columnsInView), c.x) << c.locks.size() << " levels, " << c.columnsInView;
}

class LevelSelectTest : public NavigationWorld {
 protected:
  LevelList& List() { return Get<LevelList>("Canvas/List"); }
  LevelSelect& Button(int level) { return Get<LevelSelect>("Canvas/List/Level" + std::to_string(level) + "(Clone)"); }
  std::vector<std::string> ButtonNames() {
    std::vector<std::string> names;
    for (const pd::SceneObject* child : At("Canvas/List").Children()) names.push_back(child->Name());
    return names;
  }
  /// Opens the list and lets every button come and the slide end.
  void OpenList() {
    Load(kLevelSelect);
    Frames(30);
  }
};

TEST_F(LevelSelectTest, TheListShowsOneButtonPerLevelOfTheBuildMadeInTwosAndLabelledInOrder) {
  Load(kLevelSelect);
  Frames(1);
  EXPECT_EQ(List().numberOfButtons, 3);  // 8 scenes in the test build, 5 besides the levels
  EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"Level1(Clone)"}));
  Frames(2);  // 0.03 s of real time
  EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"Level1(Clone)", "Level2(Clone)", "Level3(Clone)"}));
  Frames(1);  // the last copies start
  for (int level = 1; level <= 3; ++level) {
    EXPECT_EQ(Get<pd::Text>("Canvas/List/Level" + std::to_string(level) + "(Clone)/LevelNumber").text,
              std::to_string(level));
    EXPECT_EQ(Button(level).levelText, "Level" + std::to_string(level));
    EXPECT_EQ(Button(level).parametersToSendToAnalytics,
              (pd::Analytics::Params{{"LevelNumer", Button(level).levelText}}));
  }
  Frames(3);
  EXPECT_EQ(List().listOfLevels, (std::vector<std::int32_t>{1, 0, 0}));
}

TEST_F(LevelSelectTest, AFreshProfileUnlocksLevelOneOnlyWithItsHighlight) {
  OpenList();
  EXPECT_EQ(pd::Prefs::GetInt("Level1Lock"), 1);
  EXPECT_FALSE(At("Canvas/List/Level1(Clone)/Lock").ActiveSelf());
  EXPECT_TRUE(At("Canvas/List/Level1(Clone)/Highlight").ActiveSelf());
  for (const char* locked : {"Level2(Clone)", "Level3(Clone)"}) {
    EXPECT_TRUE(At(std::string("Canvas/List/") + locked + "/Lock").ActiveSelf()) << locked;
    EXPECT_FALSE(At(std::string("Canvas/List/") + locked + "/Highlight").ActiveSelf()) << locked;
  }
  EXPECT_EQ(Get<pd::Text>("Canvas/List/Level1(Clone)/Score").text, "0");
}

TEST_F(LevelSelectTest, AScoredLevelShowsItsScoreAndNoHighlight) {
  pd::Prefs::SetInt("Level2Lock", 1);
  pd::Prefs::SetInt("Level1HS", 140);
  OpenList();
  EXPECT_EQ(Get<pd::Text>("Canvas/List/Level1(Clone)/Score").text, "140");
  EXPECT_FALSE(At("Canvas/List/Level1(Clone)/Highlight").ActiveSelf());
  EXPECT_TRUE(At("Canvas/List/Level2(Clone)/Highlight").ActiveSelf());
  EXPECT_FALSE(At("Canvas/List/Level2(Clone)/Lock").ActiveSelf());
}

TEST_F(LevelSelectTest, TheListSlidesPartOfTheWayTowardsItsTargetAndStopsThere) {
  for (int level = 1; level <= 3; ++level) pd::Prefs::SetInt("Level" + std::to_string(level) + "Lock", 1);
  Load(kLevelSelect);
  const float start = At("Canvas/List").GetTransform().LocalPosition().x;
  Frames(30);
  EXPECT_EQ(List().listOfLevels, (std::vector<std::int32_t>{1, 1, 1}));
  const pd::Vec3 target = List().ScrollTarget();
  EXPECT_FLOAT_EQ(target.x, -610.5f);  // L = 2, C = 1
  EXPECT_FLOAT_EQ(target.y, 80.0f);
  const float settled = At("Canvas/List").GetTransform().LocalPosition().x;
  EXPECT_LT(settled, start);
  EXPECT_GT(settled, target.x + 10.0f);  // most of the way, not all of it
  EXPECT_LT(settled, target.x + 0.5f * (start - target.x));
  Frames(60);
  EXPECT_FLOAT_EQ(At("Canvas/List").GetTransform().LocalPosition().x, settled);
}

TEST_F(LevelSelectTest, ALockedLevelDoesNothingButReportTheChoice) {
  MakeSoundManager();
  OpenList();
  Frames(150);  // past the curtain's input block
  Drain();
  Button(2).PlayLevel();
  const Recorded pressed = Drain();
  ASSERT_EQ(pressed.Names(), (std::vector<std::string>{"levelSelected"}));
  EXPECT_EQ(pressed.analytics[0]["params"], (nlohmann::json{{"LevelNumer", "Level2"}}));
  EXPECT_TRUE(pressed.sounds.empty());
  EXPECT_FALSE(CurtainGroup().blocksRaycasts);
  EXPECT_EQ(FramesUntilActivation(120).first, -1);
}

TEST_F(LevelSelectTest, AnUnlockedLevelClosesTheCurtainAndLoadsAfterItsGameTimeDelay) {
  MakeSoundManager();
  pd::Prefs::SetInt("Level2Lock", 1);
  OpenList();
  Drain();
  Button(2).PlayLevel();
  EXPECT_TRUE(CurtainGroup().blocksRaycasts);
  const Recorded pressed = Drain();
  EXPECT_EQ(pressed.sounds, (std::vector<std::string>{"colorPick"}));
  EXPECT_EQ(pressed.Names(), (std::vector<std::string>{"levelSelected"}));
  const auto [frames, scene] = FramesUntilActivation();
  EXPECT_EQ(scene, "Level2");
  EXPECT_NEAR(frames, 69, 1);  // 1.14 s
}

}  // namespace
}  // namespace navigation_test
