// The step tutorials: when their holds close the aiming gate against the shot controller's
// opening, that a release always beats a hold not yet landed, tap stepping, the skip, the
// tutorial-step events, the pause menu of the colour tutorial and the delayed panel.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "TutorialWorld.h"
#include "common/StoredKeys.h"
#include "level/PauseMenuButton.h"
#include "shop/IsColorLocked.h"
#include "tutorials/EnableTutorialPanelAfterStart.h"
#include "tutorials/FifthTutorialManager.h"
#include "tutorials/FirstTutorialManager.h"
#include "tutorials/ForthTutoarialManager.h"
#include "tutorials/SecondTutorailManager.h"
#include "tutorials/ThirdTutorialManager.h"

namespace tutorials_test {
namespace {

using namespace pindrelle;

// Brings five tutorials with different fields and steps to one shape, so that a test can loop over
// Cases: load a level, make the tutorial, activate its object at a chosen moment, then call
// finish.
class StepTutorialsTest : public TutorialWorld {
 protected:
  void RegisterTestTypes() override {
    pd::RegisterType(pd::TypeOf<FirstTutorialManager>());
    pd::RegisterType(pd::TypeOf<SecondTutorailManager>());
    pd::RegisterType(pd::TypeOf<ThirdTutorialManager>());
    pd::RegisterType(pd::TypeOf<ForthTutoarialManager>());
    pd::RegisterType(pd::TypeOf<FifthTutorialManager>());
    pd::RegisterType(pd::TypeOf<EnableTutorialPanelAfterStart>());
    pd::RegisterType(pd::TypeOf<PauseMenuButton>());
    pd::RegisterType(pd::TypeOf<IsColorLocked>());
  }

  // Each tutorial wired to its panels; the returned function presses its last step (or skip).
  struct Wired {
    // Left for the test to activate, because the hold delays count from the activation.
    TutorialObject made;
    // Refers to the tutorial component in the current level, so it must not be called after the
    // next LoadLevel.
    std::function<void()> finish;
  };
  // A new tutorial object with tutorial T on it, the panel fields given set in order to its
  // panels and the painter field to its painter image.
  template <class T>
  static T& Wire(Wired& w, std::initializer_list<pd::Ref<pd::SceneObject> T::*> panelFields,
                 pd::Ref<pd::Image> T::*painterField) {
    // One panel is made for each field listed, so the index below cannot run past the panels.
    w.made = MakeTutorialObject(static_cast<int>(panelFields.size()));
    auto& t = w.made.object->AddComponent<T>();
    std::size_t panel = 0;
    // The pairing is by order alone: the first field listed gets panels[0], the first digit of
    // Shown. Listing the fields out of step order would make the expected strings wrong.
    for (const auto field : panelFields) t.*field = w.made.panels[panel++];
    t.*painterField = w.made.painter;
    return t;
  }
  Wired First() {
    using T = FirstTutorialManager;
    Wired w;
    auto& t = Wire<T>(w, {&T::tutorialStepOne, &T::tutorialStepTwo, &T::tutorialStepThree}, &T::painterImage);
    // Runs the steps in the tutorial's own order, since each one hides a panel and shows the next;
    // the last one ends the tutorial. The capture refers to the component itself, not to the local
    // name, so it outlives this function.
    w.finish = [&t] {
      t.DeactivateFirstActivateSecond();
      t.DeactivateSecondACtivateThird();
      t.DeactivateThirdAndThePainter();
    };
    return w;
  }
  Wired Second() {
    using T = SecondTutorailManager;
    Wired w;
    auto& t = Wire<T>(w, {&T::ouOfFrameTask, &T::secondTask}, &T::painter);
    w.finish = [&t] {
      t.DeactivateFirstActivateSecond();
      t.DeactivateSecondAndPainter();
    };
    return w;
  }
  Wired Third() {
    using T = ThirdTutorialManager;
    Wired w;
    auto& t = Wire<T>(w, {&T::firstTask, &T::secondTask}, &T::painter);
    // Ends through the skip, which needs no earlier step, so finish can be called whichever panel
    // is showing.
    w.finish = [&t] { t.SkipTutorial(); };
    return w;
  }
  Wired Fourth() {
    using T = ForthTutoarialManager;
    Wired w;
    auto& t = Wire<T>(w, {&T::firstMessage, &T::secondMessage, &T::thirdMessage, &T::ForthdMessage}, &T::painter);
    w.finish = [&t] { t.SkipTutorial(); };
    return w;
  }
  // The first step pauses the game and the fourth resumes it, so finish must run all five in order
  // to leave time running. The pause button is made here too, and stays in the level even when a
  // test clears pauseMenuScript.
  Wired Fifth() {
    using T = FifthTutorialManager;
    auto& pause = pd::CreateObject("PauseButton").AddComponent<PauseMenuButton>();
    Wired w;
    auto& t = Wire<T>(w, {&T::firstTask, &T::secondTask, &T::thirdTask, &T::forthTask, &T::fifthTask}, &T::painter);
    t.pauseMenuScript = &pause;
    w.finish = [&t] {
      t.FirstDeactivateAndOpenPauseSecondActivate();
      t.SecondDeactivateThirdActivate();
      t.ThirdDeactivateBuyRedColorForthActivate();
      t.ForthDeactivateResumeFifthActivate();
      t.FifthAndPainterDeactivate();
    };
    return w;
  }
  using Maker = Wired (StepTutorialsTest::*)();
  struct Case {
    const char* name;
    // A member function and not a finished Wired, because the objects must be made again in each
    // newly loaded level.
    Maker make;
    double holdDelay;  // game seconds from the activation
    bool goesAway;     // the release deactivates the tutorial's object
  };
  // The delays decide the outcome against the controller's opening at 1.7 s. Counted from the
  // load, only the fourth's 1.72 s comes after it; the others land earlier and are undone by the
  // opening.
  static std::vector<Case> Cases() {
    return {{"first", &StepTutorialsTest::First, 1.5, false},
            {"second", &StepTutorialsTest::Second, 1.5, false},
            {"third", &StepTutorialsTest::Third, 1.21, true},
            {"fourth", &StepTutorialsTest::Fourth, 1.72, true},
            {"fifth", &StepTutorialsTest::Fifth, 1.5, false}};
  }
};

TEST_F(StepTutorialsTest, ActivatedHalfASecondInEveryHoldLandsAtItsTimeAfterTheOpeningAndKeepsTheGateClosed) {
  for (const Case& c : Cases()) {
    LoadLevel();
    Wired w = (this->*c.make)();
    // 30 frames are half a second, which moves even the shortest hold, 0.5 + 1.21 = 1.71 s, past
    // the opening at 1.7 s.
    Frames(30);
    w.made.object->SetActive(true);
    // Stays -1 if the gate is not seen open, which fails the check below instead of passing as an
    // early hold.
    int lastOpen = -1;
    // Starts at 31 because 30 frames have already run, so frame counts from the load and can be
    // compared with times from the load.
    for (int frame = 31; frame <= FramesIn(3.5); ++frame) {
      Frames(1);
      if (GateOpen()) lastOpen = frame;
    }
    // The controller opens at 1.7 s; the hold lands at 0.5 s + its delay, a frame late per wait.
    const double landsAt = std::max(1.7, 0.5 + c.holdDelay);
    // At 60 frames a second the first tutorial's hold at 2.0 s gives frame 120, and the fourth's
    // at 2.22 s gives about 133.
    EXPECT_NEAR(lastOpen, landsAt * 60.0, 2.5) << c.name;
    EXPECT_FALSE(GateOpen()) << c.name << ": the player is held until the tutorial ends";
  }
}

TEST_F(StepTutorialsTest, ActiveFromTheLoadOnlyTheFourthsHoldLandsAfterTheOpening) {
  for (const Case& c : Cases()) {
    LoadLevel();
    Wired w = (this->*c.make)();
    w.made.object->SetActive(true);
    Frames(FramesIn(2.5));
    // A hold due before 1.7 s closes a gate that the controller then opens, so it ends open. For
    // the fourth the closing comes last and stands.
    EXPECT_EQ(GateOpen(), c.holdDelay < 1.7) << c.name;
  }
}

TEST_F(StepTutorialsTest, ALastStepOrSkipPressedBeforeTheHoldLandsLeavesTheGateOpenAndTheLevelPlayable) {
  for (const Case& c : Cases()) {
    LoadLevel();
    Wired w = (this->*c.make)();
    Frames(30);
    w.made.object->SetActive(true);
    Frames(FramesIn(0.3));  // 0.8 s: every hold is still to come
    // Called at 0.8 s, while the earliest hold is due at 1.71 s. A hold that still landed after
    // this would shut the gate with no step left to open it.
    w.finish();
    Frames(FramesIn(3.0));  // long past the hold time
    EXPECT_TRUE(GateOpen()) << c.name << ": the release must win over the hold";
    // The third and fourth switch off their own object on release; the others stay active.
    EXPECT_EQ(w.made.object->ActiveSelf(), !c.goesAway) << c.name;
  }
}

TEST_F(StepTutorialsTest, ThirdTutorialIgnoresTapsForTwoSecondsThenStepsOncePerTapAndADoubleTapReleasesTwice) {
  Wired w = Third();
  w.made.object->SetActive(true);
  // Six taps a quarter of a second apart take about 1.5 s. The assertion after the loop makes sure
  // that the frames used by the taps themselves have not carried the clock past 2 s.
  for (int i = 0; i < 6; ++i) {
    Tap();
    Frames(FramesIn(0.25));
  }
  ASSERT_LT(pd::Time::GameTime(), 2.0);
  EXPECT_EQ(Shown(w.made.panels), "10");
  // Runs just the frames missing to 2 s, plus two so that the next tap falls clearly after the
  // limit.
  Frames(FramesIn(2.0) - FramesIn(pd::Time::GameTime()) + 2);
  Tap();
  EXPECT_EQ(Shown(w.made.panels), "01");
  Tap();
  EXPECT_EQ(Shown(w.made.panels), "00");
  EXPECT_FALSE(w.made.painter->Object().ActiveSelf());
  // No panel is left to step through, so this tap starts a second release beside the first. The
  // gate must still end open and the object inactive.
  Tap();  // within the 0.2 s of the first release: another release
  Frames(FramesIn(0.5));
  EXPECT_TRUE(GateOpen());
  EXPECT_FALSE(w.made.object->ActiveSelf());
}

TEST_F(StepTutorialsTest, FourthTutorialStepsOnePanelPerTapAndCountsTapsAtOnceWhenActivatedAgain) {
  Wired w = Fourth();
  w.made.object->SetActive(true);
  Tap();
  EXPECT_EQ(Shown(w.made.panels), "1000") << "taps in the first 2 s do nothing";
  Frames(FramesIn(2.0));
  for (const char* expected : {"0100", "0010", "0001", "0000"}) {
    Tap();
    EXPECT_EQ(Shown(w.made.panels), expected);
  }
  // The release takes 0.2 s, so 0.3 s covers it with a margin.
  Frames(FramesIn(0.3));
  EXPECT_FALSE(w.made.object->ActiveSelf());
  EXPECT_TRUE(GateOpen());

  // No frame runs between this and the checks, so the activation itself must put the first panel
  // and the painter back. The tap after them steps at once: the 2 s wait belongs to the first
  // activation.
  w.made.object->SetActive(true);
  EXPECT_EQ(Shown(w.made.panels), "1000");
  EXPECT_TRUE(w.made.painter->Object().ActiveSelf());
  Tap();
  EXPECT_EQ(Shown(w.made.panels), "0100");
}

TEST_F(StepTutorialsTest, FourthTutorialsSkipOpensTheGateTwoTenthsOfASecondAfterThePressWithoutAClick) {
  // Made before the tutorial so that the check for no clicks is made in a level that has a sound
  // manager.
  MakeSoundManager();
  Wired w = Fourth();
  w.made.object->SetActive(true);
  Frames(FramesIn(3.0));  // the hold has landed, taps count
  ASSERT_FALSE(GateOpen());
  // The result is dropped: this clears the count, so that the later check covers just the skip.
  Clicks();
  // The skip button's press is a tap too: it must not take a step.
  input.PushPointerDown(Px({0.0f, 12.0f}));
  // Down and up are queued for the same frame, and that frame runs before finish, so the tutorial
  // meets the tap first, as with a real button press.
  input.PushPointerUp();
  Frames(1);
  w.finish();
  const int opened = FramesUntil([] { return GateOpen(); }, 60);
  EXPECT_NEAR(opened, FramesIn(0.2), 1);
  EXPECT_EQ(Clicks(), 0);
  EXPECT_EQ(Shown(w.made.panels), "1000");
  // The object is checked one frame after the gate, as the gate opens before the object goes.
  Frames(1);
  EXPECT_FALSE(w.made.object->ActiveSelf());
}

TEST_F(StepTutorialsTest, FirstTutorialReportsStepsOneTwoThreeInOrderOnlyForStoreInstalls) {
  for (const bool storeInstall : {true, false}) {
    LoadLevel();
    pd::engine::SetStoreInstall(storeInstall);
    Wired w = First();
    w.made.object->SetActive(true);
    Frames(1);
    // Throws away events from the load and the activation, so that the list below holds just those
    // of the three steps.
    Drain("analytics");
    w.finish();
    std::vector<int> indices;
    for (const nlohmann::json& e : Drain("analytics")) {
      EXPECT_EQ(e.value("name", ""), "tutorialStep");
      // A missing index becomes -1, which makes the comparison below fail instead of going
      // unnoticed.
      indices.push_back(e["params"].value("index", -1));
    }
    // The order counts as well as the content, since the vectors are compared element by element.
    EXPECT_EQ(indices, storeInstall ? (std::vector<int>{1, 2, 3}) : (std::vector<int>{})) << storeInstall;
  }
}

TEST_F(StepTutorialsTest, FifthTutorialPausesFromStepOneToFourAndAHoldNotLandedWaitsOutThePause) {
  Wired w = Fifth();
  auto& t = *w.made.object->GetComponent<FifthTutorialManager>();
  Frames(30);
  w.made.object->SetActive(true);
  // Activated at 0.5 s with a delay of 1.5 s, the hold has 0.2 s to go when the pause begins.
  Frames(FramesIn(1.3));  // 1.8 s: the gate is open, the hold due at 2.0 s
  ASSERT_TRUE(GateOpen());
  t.FirstDeactivateAndOpenPauseSecondActivate();
  EXPECT_EQ(pd::Time::TimeScale(), 0.0f);
  // Frames go on while the time scale is 0, but game time stands still. A hold waiting in real
  // time would land here and close the gate.
  Frames(FramesIn(3.0));
  t.SecondDeactivateThirdActivate();
  t.ThirdDeactivateBuyRedColorForthActivate();
  Frames(FramesIn(3.0));
  EXPECT_TRUE(GateOpen()) << "the hold waits in game time";
  EXPECT_EQ(Shown(w.made.panels), "00010");
  t.ForthDeactivateResumeFifthActivate();
  EXPECT_EQ(pd::Time::TimeScale(), 1.0f);
  const int landed = FramesUntil([] { return !GateOpen(); }, 60);
  // The 0.2 s left before the pause is about 12 frames after the resume.
  EXPECT_NEAR(landed, FramesIn(0.2), 2);
  t.FifthAndPainterDeactivate();
  Frames(FramesIn(0.3));
  EXPECT_TRUE(GateOpen());
  EXPECT_EQ(Shown(w.made.panels), "00000");
}

TEST_F(StepTutorialsTest, FifthTutorialWithoutAPauseMenuSetUsesTheLevelsOne) {
  Wired w = Fifth();
  auto& t = *w.made.object->GetComponent<FifthTutorialManager>();
  // Cleared before the activation, so the tutorial has to find the PauseButton that Fifth made.
  t.pauseMenuScript = nullptr;
  w.made.object->SetActive(true);
  t.FirstDeactivateAndOpenPauseSecondActivate();
  EXPECT_EQ(pd::Time::TimeScale(), 0.0f);
  t.SecondDeactivateThirdActivate();
  t.ThirdDeactivateBuyRedColorForthActivate();
  t.ForthDeactivateResumeFifthActivate();
  EXPECT_EQ(pd::Time::TimeScale(), 1.0f);
}

TEST_F(StepTutorialsTest, FifthTutorialBuysRedOnlyWhenTheMoneyCoversTheNextPrice) {
  struct MoneyCase {
    int money;
    int moneyAfter;
    bool owned;
  };
  // 500 covers the price of 200 and leaves 300. 150 does not, so both money and ownership stay as
  // they were: this tutorial gives no top-up, unlike the seamless one.
  for (const MoneyCase& m : {MoneyCase{500, 300, true}, MoneyCase{150, 150, false}}) {
    LoadLevel();
    Write(kPlayerCurrentMoney, m.money);
    Write(SelectableKeyOf("Color1"), 0);
    pd::SceneObject& tile = pd::CreateObject("Color1");
    tile.SetTag("RedColorTutorial");
    tile.AddComponent<IsColorLocked>().price = 200;
    Wired w = Fifth();
    w.made.object->SetActive(true);
    // Runs the five steps with no frame between them, so the purchase in the third step must take
    // effect within the call.
    w.finish();
    EXPECT_EQ(Read(kPlayerCurrentMoney), m.moneyAfter) << m.money;
    EXPECT_EQ(Read(SelectableKeyOf("Color1")) != 0, m.owned) << m.money;
  }
}

TEST_F(StepTutorialsTest, DelayedPanelShowsHalfASecondAfterStartWhenTheSceneNameHoldsNoNumber) {
  pd::SceneObject& panel = pd::CreateObject("Panel");
  pd::SceneObject& holder = pd::CreateObject("PanelAfterStart");
  holder.AddComponent<EnableTutorialPanelAfterStart>().panel = &panel;
  // One frame lets the component start and sets the point from which the half second is counted.
  Frames(1);
  EXPECT_FALSE(panel.ActiveSelf());
  const int shown = FramesUntil([&panel] { return panel.ActiveSelf(); }, 120);
  EXPECT_NEAR(shown, FramesIn(0.5), 1);
}

}  // namespace
}  // namespace tutorials_test
