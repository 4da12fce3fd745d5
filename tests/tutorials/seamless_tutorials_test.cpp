// The seamless tutorials: the simulated finger drives the real aim, the player's touch takes
// over, the panels follow the level, and the colour tutorial's top-up and purchase.
#include <string>
#include <vector>

#include "TutorialWorld.h"
#include "canvas/LevelScore.h"
#include "common/StoredKeys.h"
#include "engine/device/ApplicationControl.h"
#include "level/PauseMenuButton.h"
#include "shop/IsColorLocked.h"
#include "tutorials/SeamlessBuyColorTutorial.h"
#include "tutorials/SeamlessFirstTutorialManager.h"
#include "tutorials/SeamlessSecondTutorialManager.h"

namespace tutorials_test {
namespace {

using namespace pindrelle;

// Checks the axes apart, so the tolerance spans a square around the expected point, and a miss on
// one axis does not hide a miss on the other.
void ExpectNear(pd::Vec2 actual, pd::Vec2 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

class SeamlessTutorialsTest : public TutorialWorld {
 protected:
  // The threshold is static state shared between tests, so it is set afresh for each one. A test
  // about the score lowers it itself, as the one with 49 and 50 points does.
  void SetUp() override {
    TutorialWorld::SetUp();
    LevelScore::requiredPointsForPublicUse = 100;  // the little level has no score label
  }
  void RegisterTestTypes() override {
    pd::RegisterType(pd::TypeOf<SeamlessFirstTutorialManager>());
    pd::RegisterType(pd::TypeOf<SeamlessSecondTutorialManager>());
    pd::RegisterType(pd::TypeOf<SeamlessBuyColorTutorial>());
    pd::RegisterType(pd::TypeOf<PauseMenuButton>());
    pd::RegisterType(pd::TypeOf<IsColorLocked>());
  }
  // Fills the fields before SetActive(true), so the tutorial has its panels and painter from its
  // first active frame. The panels go in step order, which is also the order of the digits Shown
  // returns: "010" means that only tutorialStepTwo is visible. Needs at least three panels in
  // made.
  SeamlessFirstTutorialManager& FirstTutorial(TutorialObject& made) {
    auto& t = made.object->AddComponent<SeamlessFirstTutorialManager>();
    t.tutorialStepOne = made.panels[0];
    t.tutorialStepTwo = made.panels[1];
    t.tutorialStepThree = made.panels[2];
    t.painterImage = made.painter;
    made.object->SetActive(true);
    return t;
  }
  // Same order of work as FirstTutorial, with two panels and no painter set.
  SeamlessSecondTutorialManager& SecondTutorial(TutorialObject& made) {
    auto& t = made.object->AddComponent<SeamlessSecondTutorialManager>();
    t.outOfFrameTask = made.panels[0];
    t.secondTask = made.panels[1];
    made.object->SetActive(true);
    return t;
  }
  pd::Vec3 LaunchPoint() { return Find("LaunchPoint").GetTransform().Position(); }
  // Skips empty entries in the controller's static list, so it can be called before the dots
  // exist.
  int ActiveDots() const {
    int active = 0;
    for (const auto& dot : BallContorller::pointsOfTrajectory) active += dot && dot->ActiveSelf() ? 1 : 0;
    return active;
  }
};

TEST_F(SeamlessTutorialsTest, FirstDemonstratesAnAimFromTheTouchDownPointDraggingTowardsItsTargetAgainAndAgain) {
  TutorialObject made = MakeTutorialObject(3);
  FirstTutorial(made);
  Frames(FramesIn(2.0));
  EXPECT_EQ(LaunchPoint(), (pd::Vec3{100, 100, 0})) << "nothing before 2 s";
  Frames(2);
  ExpectNear(LaunchPoint().XY(), {-12.0f, 1.4f}, 1e-4f, "the aim starts at the simulated touch-down");
  EXPECT_EQ(ActiveDots(), 0);
  const int dotsAfter = FramesUntil([this] { return ActiveDots() > 0; }, 30);
  EXPECT_NEAR(dotsAfter, FramesIn(0.1), 2);
  // The frames already spent waiting for the dots are taken off, so the check falls one second
  // after the aim started.
  Frames(FramesIn(1.0) - dotsAfter);
  // Half way after about a second: the finger at the middle of the drag.
  ExpectNear(Controller().mousePos2D, {-15.45f, -2.475f}, 0.3f, "half way after 1 s");
  EXPECT_FALSE(Controller()._canShoot) << "the demonstrated aim cannot fire";
  // The finger runs left from x = -12, so x is above -12.2 only right at the start of a drag. Seen
  // from the middle of a pass, that means the next pass has begun.
  const int restart = FramesUntil([this] { return Controller().mousePos2D.x > -12.2f; }, 90);
  EXPECT_NEAR(restart, FramesIn(1.0), 3) << "a pass lasts just under 2 s";
  EXPECT_EQ(Shown(made.panels), "100");
}

TEST_F(SeamlessTutorialsTest, FirstHandsTheAimOverToATouchInTheAimZoneWhoseReleaseShoots) {
  TutorialObject made = MakeTutorialObject(3);
  FirstTutorial(made);
  Frames(FramesIn(2.5));
  Touch({-20.0f, 10.0f});  // outside the aim zone: the demonstration goes on
  Release();
  Frames(10);
  EXPECT_EQ(Shown(made.panels), "100");
  ExpectNear(LaunchPoint().XY(), {-12.0f, 1.4f}, 1e-4f, "the demonstration starts over");

  Touch({5.0f, 1.0f});
  EXPECT_EQ(Shown(made.panels), "010") << "handed over in the frame of the touch";
  ExpectNear(LaunchPoint().XY(), {5.0f, 1.0f}, 1e-3f, "the player's aim starts under the finger");
  DragTo({5.0f, -3.0f}, 20);
  // The direction is the drag from touch-down to the finger: (5, -3) minus (5, 1) gives (0, -4).
  ExpectNear(Controller().ballDirection, {0.0f, -4.0f}, 1e-3f, "the player's drag, not the simulated one");
  Release();
  EXPECT_EQ(pd::FindAllWithTag("Ball").size(), 1u);
  EXPECT_FALSE(GateOpen());
}

TEST_F(SeamlessTutorialsTest, FirstsPanelsFollowTheScoreAndGoAtTheLastBall) {
  TutorialObject made = MakeTutorialObject(3);
  FirstTutorial(made);
  Frames(FramesIn(2.5));
  Touch({5.0f, 1.0f});
  Release();
  // Lowered only after the hand-over, so the second panel is already showing when the score starts
  // to count. 49 and 50 test both sides of the limit, which is inclusive.
  LevelScore::requiredPointsForPublicUse = 50;
  LevelScore::score = 49;
  Frames(1);
  EXPECT_EQ(Shown(made.panels), "010");
  LevelScore::score = 50;
  Frames(1);
  EXPECT_EQ(Shown(made.panels), "001");
  // The score stays at 50, which alone would keep "001", so this shows that the win takes
  // precedence over the score.
  Stats().SetHaveWon(true);
  Frames(1);
  EXPECT_EQ(Shown(made.panels), "000");
  EXPECT_FALSE(made.painter->Object().ActiveSelf());
}

TEST_F(SeamlessTutorialsTest, SecondEndsItsDemonstrationAtTheQuitZoneAndGoesAtTheNextTouch) {
  TutorialObject made = MakeTutorialObject(2);
  SecondTutorial(made);
  // From (14, 1.4) towards (20.9, -6.35) the finger enters the quit zone (x >= 18, y <= -3) at t = 0.58.
  const int ended = FramesUntil([&made] { return made.panels[1]->ActiveSelf(); }, FramesIn(5.0));
  // The quit zone needs both limits. y = -3 is passed at 4.4 / 7.75 = 0.57 of the drag and x = 18
  // at 4 / 6.9 = 0.58, so x decides. With a 2 s start delay and a 2 s drag that is 3.16 s, about
  // 190 frames.
  EXPECT_NEAR(ended, FramesIn(2.0 + 0.58 * 2.0), 3);
  EXPECT_EQ(Shown(made.panels), "01");
  EXPECT_EQ(LaunchPoint(), (pd::Vec3{100, 100, 0})) << "the shown aim ends as a cancelled one";
  EXPECT_TRUE(pd::FindAllWithTag("Ball").empty());
  Touch({0.0f, 1.0f});
  EXPECT_FALSE(made.object->ActiveSelf());
}

TEST_F(SeamlessTutorialsTest, SecondEndsItsDemonstrationAtAnyReleaseAndGoesAtOnceWhenTheLevelIsWon) {
  TutorialObject made = MakeTutorialObject(2);
  SecondTutorial(made);
  // 2.2 s lies inside the demonstration, which starts at 2 s and would reach the quit zone by
  // itself at 3.16 s, so the panel change below can only come from the release.
  Frames(FramesIn(2.2));
  Touch({-20.0f, 10.0f});
  Release();
  EXPECT_EQ(Shown(made.panels), "01");
  Stats().SetHaveWon(true);
  Frames(1);
  EXPECT_FALSE(made.object->ActiveSelf());
}

class BuyColorTest : public SeamlessTutorialsTest {
 protected:
  struct Made {
    TutorialObject made;
    SeamlessBuyColorTutorial* tutorial = nullptr;
  };
  /// How often the pause menu was opened and closed since the last drain (store installs only).
  static std::pair<int, int> PauseMenuUses() {
    // Draining empties the queue, so each call counts afresh and a test must call it at the points
    // it wants to separate. Each comparison adds 0 or 1, and an event without a name counts for
    // neither.
    int opened = 0, closed = 0;
    for (const nlohmann::json& e : Drain("analytics")) {
      opened += e.value("name", "") == "gameWasPaused";
      closed += e.value("name", "") == "gameWasResumed";
    }
    return {opened, closed};
  }
  static bool RedOwned() { return Read(SelectableKeyOf("Color1")) != 0; }
  // Builds into the level now loaded, so it must be called again after each LoadLevel. The tile
  // bears the name used in the key RedOwned reads. The pointers kept in Made and in
  // pauseMenuScript refer to components on scene objects, not to locals, so they stay good after
  // the return.
  Made Build() {
    Made m;
    pd::engine::SetStoreInstall(true);  // the pause menu reports its uses
    auto& pause = pd::CreateObject("PauseButton").AddComponent<PauseMenuButton>();
    pd::SceneObject& tile = pd::CreateObject("Color1");
    tile.SetTag("RedColorTutorial");
    tile.AddComponent<IsColorLocked>().price = 200;
    m.made = MakeTutorialObject(5);
    m.tutorial = &m.made.object->AddComponent<SeamlessBuyColorTutorial>();
    m.tutorial->firstTask = m.made.panels[0];
    m.tutorial->secondTask = m.made.panels[1];
    m.tutorial->thirdTask = m.made.panels[2];
    m.tutorial->forthTask = m.made.panels[3];
    m.tutorial->fifthTask = m.made.panels[4];
    m.tutorial->painter = m.made.painter;
    m.tutorial->pauseMenuScript = &pause;
    m.made.object->SetActive(true);
    return m;
  }
};

TEST_F(BuyColorTest, TheTopUpCoversTheFirstPurchaseOnlyForMoneyOfTwoHundredOrLess) {
  struct Case {
    int money;
    bool alreadyOwned;
    int moneyAfter;
  };
  // 150 is raised to 200 and the price of 200 leaves 0. 500 gets no top-up and pays 200, leaving
  // 300. With red already owned, 150 is still raised to 200 but nothing is bought, so 200 stays.
  for (const Case& c : {Case{150, false, 0}, Case{500, false, 300}, Case{150, true, 200}}) {
    LoadLevel();
    // Money and ownership are stored before Build, so the tutorial starts from the case's values.
    Write(kPlayerCurrentMoney, c.money);
    Write(SelectableKeyOf("Color1"), c.alreadyOwned ? 1 : 0);
    Build();
    Frames(FramesIn(3.1));
    Tap();
    EXPECT_EQ(pd::Time::TimeScale(), 0.0f);
    Tap();
    EXPECT_EQ(Read(kPlayerCurrentMoney), c.moneyAfter) << c.money << (c.alreadyOwned ? " owned" : "");
    EXPECT_TRUE(RedOwned());
  }
}

TEST_F(BuyColorTest, TapsWaitThreeSecondsThenWalkThroughThePauseMenuToTheRelease) {
  Made m = Build();
  // The five taps come half a second apart, so the last falls a little after 2 s and the loop ends
  // before the 3 s limit.
  for (int i = 0; i < 5; ++i) {
    Tap();
    Frames(FramesIn(0.5));
  }
  EXPECT_EQ(Shown(m.made.panels), "10000") << "taps in the first 3 s do nothing";
  EXPECT_EQ(PauseMenuUses(), std::make_pair(0, 0));
  Frames(FramesIn(0.5));
  ASSERT_FALSE(GateOpen()) << "the aim is held from 1.72 s";
  for (const char* expected : {"01000", "00100", "00010", "00001"}) {
    Tap();
    EXPECT_EQ(Shown(m.made.panels), expected);
  }
  // The count since the check above covers the four taps: one opening and one closing, which is
  // why time runs again.
  EXPECT_EQ(PauseMenuUses(), std::make_pair(1, 1));
  EXPECT_EQ(pd::Time::TimeScale(), 1.0f);
  Tap();
  EXPECT_EQ(Shown(m.made.panels), "00000");
  // If this tap repeated the purchase step, the top-up would raise the money from 0 to 200 with
  // red already owned, which the last check would show.
  Tap();  // within the release's 0.1 s: no second purchase step
  Frames(FramesIn(0.2));
  EXPECT_TRUE(GateOpen());
  EXPECT_FALSE(m.made.object->ActiveSelf());
  EXPECT_EQ(PauseMenuUses(), std::make_pair(0, 1)) << "the release resumes once more";
  EXPECT_EQ(Read(kPlayerCurrentMoney), 0) << "a stray tap gives no free money";
}

}  // namespace
}  // namespace tutorials_test
