// The pause menu: the game stands still with the panel slid in, the pause button cannot be
// pressed twice, and resuming restores normal speed even from a level end's speed-up.
#include <gtest/gtest.h>

#include "level/PauseMenuButton.h"
#include "platform/Time.h"
#include "platform/UiButton.h"
#include "platform/World.h"
#include "shop/ListOfSelectableColors.h"
#include "support/TestWorld.h"

namespace level_test {
namespace {

using pindrelle::PauseMenuButton;

class PauseMenuTest : public test_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    LoadScene("Empty");
    panel = &pd::CreateObject("GamePaused");
    panel->GetTransform().SetLocalPosition({2000.0f, 0.0f, 0.0f});
    colours = &pd::CreateObject("Choices").AddComponent<pindrelle::ListOfSelectableColors>();
    pd::SceneObject& object = pd::CreateObject("PauseButton");
    button = &object.AddComponent<pd::Button>();
    pause = &object.AddComponent<PauseMenuButton>();
    pause->pausePanel = panel;
    Frames(1);
  }
  void RegisterTypes() override { test_support::Register<PauseMenuButton, pindrelle::ListOfSelectableColors>(); }

  pd::SceneObject* panel = nullptr;
  pindrelle::ListOfSelectableColors* colours = nullptr;
  pd::Button* button = nullptr;
  PauseMenuButton* pause = nullptr;
};

TEST_F(PauseMenuTest, PausingFreezesAtOnceAndTheSlideIsInWithinTwoFrames) {
  EXPECT_EQ(pause->colorList.Get(), colours) << "the colour choice is found when the button wakes";
  pause->PauseMenu();
  EXPECT_EQ(pd::Time::TimeScale(), 0.0f);
  EXPECT_FALSE(button->interactable);
  Frames(2);  // 0.033 s of real time: the slide takes 0.02 s
  EXPECT_EQ(panel->GetTransform().LocalPosition(), (pd::Vec3{0.0f, 0.0f, 0.0f}));
}

TEST_F(PauseMenuTest, ResumeRestoresNormalSpeedEvenFromTheSpedUpEndOfALevel) {
  pd::Time::SetTimeScale(4.0f);
  pause->PauseMenu();
  Frames(2);
  pause->Resume();
  EXPECT_EQ(pd::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(button->interactable);
  EXPECT_EQ(panel->GetTransform().LocalPosition(), (pd::Vec3{2000.0f, 0.0f, 0.0f}));
}

TEST_F(PauseMenuTest, AResumeDuringTheSlideLeavesThePanelHidden) {
  pause->PauseMenu();
  pause->Resume();
  Frames(3);
  EXPECT_EQ(panel->GetTransform().LocalPosition(), (pd::Vec3{2000.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace level_test
