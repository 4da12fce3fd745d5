// The back key: in the menu a warning and a quit on a second press within 1.5 s of real
// time; in the level list and the shop back to the menu; in a level the pause panel, and the
// menu once the level is over.
#include <string>
#include <vector>

#include "NavigationWorld.h"
#include "level/PauseMenuButton.h"
#include "navigation/BackKeyInLevel.h"
#include "navigation/BackKeyToMenu.h"
#include "navigation/PersistantGameControlls.h"

namespace navigation_test {
namespace {

using pindrelle::PersistantGameControlls;

class BackKeyTest : public NavigationWorld {
 protected:
  void SetUp() override {
    NavigationWorld::SetUp();
    pd::RegisterType(pd::TypeOf<PersistantGameControlls>());
    pd::RegisterType(pd::TypeOf<pindrelle::BackKeyToMenu>());
    pd::RegisterType(pd::TypeOf<pindrelle::BackKeyInLevel>());
    pd::RegisterType(pd::TypeOf<pindrelle::PauseMenuButton>());
  }
  void PressBack() {
    input.PushBack();
    Frames(1);
  }
  static int Warnings() {
    int warnings = 0;
    for (const std::string& line : Drain().logs) warnings += line.find("You're about to quit") != std::string::npos;
    return warnings;
  }
};

TEST_F(BackKeyTest, InTheMenuASecondPressWithinTheWarningQuitsAndALaterOneWarnsAgain) {
  struct Case {
    double apart;     // real seconds between the presses
    float timeScale;  // the warning window counts real time
    bool quits;
    int warnings;
  };
  for (const Case& c : {Case{1.0, 1.0f, true, 1}, Case{2.0, 1.0f, false, 2}, Case{1.6, 0.0f, false, 2}}) {
    Load(kMenu);
    pd::CreateObject("Controls").AddComponent<PersistantGameControlls>();
    Frames(1);
    pd::engine::ClearQuitRequest();
    pd::Time::SetTimeScale(c.timeScale);
    Drain();
    PressBack();
    EXPECT_FALSE(pd::engine::QuitRequested());
    Frames(static_cast<int>(c.apart * 60.0) - 1);
    PressBack();
    EXPECT_EQ(pd::engine::QuitRequested(), c.quits) << c.apart << " s apart";
    EXPECT_EQ(Warnings(), c.warnings) << c.apart << " s apart";
    pd::Time::SetTimeScale(1.0f);
  }
}

TEST_F(BackKeyTest, InAMenuTypeSceneTheBackKeyGoesToTheMenuBehindTheCurtain) {
  Load(kMenu);
  pd::CreateObject("Back").AddComponent<pindrelle::BackKeyToMenu>();
  Frames(1);
  Drain();
  PressBack();
  EXPECT_TRUE(CurtainGroup().blocksRaycasts);
  const auto [frames, scene] = FramesUntilActivation();
  EXPECT_EQ(scene, "Menu");
  EXPECT_NEAR(frames, 69, 2);
}

TEST_F(BackKeyTest, InALevelTheBackKeyOpensAndClosesThePausePanelAndOnceLostLeavesForTheMenu) {
  Load(kLevel1);
  pd::CreateObject("PauseButton").AddComponent<pindrelle::PauseMenuButton>();
  pd::CreateObject("Back").AddComponent<pindrelle::BackKeyInLevel>();
  Frames(1);
  PressBack();
  EXPECT_EQ(pd::Time::TimeScale(), 0.0f);
  PressBack();
  EXPECT_EQ(pd::Time::TimeScale(), 1.0f);

  Get<pindrelle::PlayerStats>("GameController").SetHaveLost(true);
  Drain();
  PressBack();
  EXPECT_EQ(pd::Time::TimeScale(), 1.0f) << "no pause over the end panel";
  const auto [frames, scene] = FramesUntilActivation();
  EXPECT_EQ(scene, "Menu");
}

}  // namespace
}  // namespace navigation_test
