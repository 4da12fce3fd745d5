// The endpoint: closed until the score reaches the requirement, then the first contact wins
// once, with the ball bonus, the level state's end of level, the trails widening in turn and
// the interstitial that comes every few wins.
#include <algorithm>
#include <map>
#include <set>

#include "level/WinTestWorld.h"

namespace level_test {
namespace {

using pindrelle::LevelScore;
using pindrelle::LevelWinPoint;

class LevelWinPointTest : public WinTestWorld {
 protected:
  /// A loose ball over the endpoint's middle, falling onto it.
  pd::SceneObject& DropBall() {
    pd::SceneObject& ball = pd::CreateObject("Loose");
    ball.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    ball.AddComponent<pd::Rigidbody2D>();
    ball.AddComponent<pd::CircleCollider2D>();
    return ball;
  }
  /// Frames until the ball has fallen below the endpoint or rests on it (at most 1.5 s).
  void LetFall(const pd::SceneObject& ball) {
    for (int frame = 0; frame < 90 && ball.GetTransform().Position().y > -2.0f; ++frame) Frames(1);
  }
};

TEST_F(LevelWinPointTest, BallsPassTheClosedEndpointAndTheFirstContactAfterTheRequirementWinsOnce) {
  LoadLevel();
  EXPECT_FALSE(Find("Endpoint/Signature").ActiveSelf());
  EXPECT_EQ(Endpoint()._adjustmentForBallNumber, 33);
  Stats().UseBalls(1);
  LevelScore::score = 60;
  const pd::SceneObject& early = DropBall();
  LetFall(early);
  EXPECT_LT(early.GetTransform().Position().y, -2.0f) << "it fell through the closed endpoint";
  EXPECT_FALSE(Endpoint().wasHit);
  EXPECT_FALSE(Stats().haveWon());
  Drain();

  LevelScore::score = 100;
  Frames(1);  // the score display opens the endpoint
  DropBall();
  for (int frame = 0; frame < 90 && !Endpoint().wasHit; ++frame) Frames(1);

  ASSERT_TRUE(Endpoint().wasHit);
  EXPECT_EQ(LevelScore::baseScore, 100);
  EXPECT_EQ(LevelScore::bonusScore, 66) << "33 for each of the 2 balls not launched";
  EXPECT_EQ(LevelScore::score, 166);
  EXPECT_TRUE(Stats().haveWon());
  EXPECT_TRUE(Find("Endpoint/Signature").ActiveSelf());
  EXPECT_EQ(Part<pd::Animator>("Endpoint").CurrentState(), "HideEndpoint");
  EXPECT_FLOAT_EQ(pd::Time::TimeScale(), 4.0f);
  EXPECT_EQ(pd::Prefs::GetInt("PlayerCurrentMoney"), 166);
  const std::vector<nlohmann::json> sounds = Drain().sounds;
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["clip"], "soundOfVictory");
  EXPECT_EQ(sounds[0]["channel"], 1);
  const int counted = LevelWinPoint::numberOfTimesWon;
  EXPECT_TRUE(counted == 1 || counted == 2) << counted;

  const pd::SceneObject& second = DropBall();
  LetFall(second);
  Frames(5);
  EXPECT_EQ(LevelScore::score, 166);
  EXPECT_EQ(LevelScore::bonusScore, 66);
  EXPECT_EQ(pd::Prefs::GetInt("PlayerCurrentMoney"), 166);
  EXPECT_EQ(LevelWinPoint::numberOfTimesWon, counted);
  EXPECT_TRUE(Drain().sounds.empty());
}

TEST_F(LevelWinPointTest, TheBonusIsAThirdOfTheRequirementPerBallNotLaunched) {
  struct Case {
    int required, launched, bonus;
  };
  for (const Case& c : {Case{100, 1, 66}, Case{100, 3, 0}, Case{10, 0, 9}, Case{2, 0, 0}}) {
    SCOPED_TRACE(c.required);
    LoadLevel();
    Part<LevelScore>("Score").pointsNeededToFinishLevel = c.required;
    LevelScore::requiredPointsForPublicUse = c.required;
    Endpoint().OnStart();
    Stats().UseBalls(c.launched);
    LevelScore::score = 40;
    TouchEndpoint();
    EXPECT_EQ(LevelScore::baseScore, 40);
    EXPECT_EQ(LevelScore::bonusScore, c.bonus);
    EXPECT_EQ(LevelScore::score, 40 + c.bonus);
  }
}

// Real time: the win sequence speeds the game up fourfold, and the panel comes after 1.5 s of
// real time, its second animation 2 s of game time after the first.
TEST_F(LevelWinPointTest, AWinShowsTheWonPanelAfterTheSpeedUpAndWidensEveryTrailInTurn) {
  LoadLevel();
  TouchEndpoint();
  const std::vector<std::string> trails = {"StoppedBalls/Ball2", "StoppedBalls/Ball1", "StoppedBalls/Ball0",
                                           "PaintBall"};
  std::map<std::string, int> widenedAt;  // frame after the win at which each trail first widened
  std::map<int, std::string> panel;      // frame → the won panel's state while shown
  for (int frame = 1; frame <= 240; ++frame) {
    Frames(1);
    for (const std::string& path : trails)
      if (!widenedAt.count(path) && Part<pd::TrailRenderer>(path).widthMultiplier > 1.0f) widenedAt[path] = frame;
    if (Find("Canvas/Won").GetTransform().LocalPosition() == pd::Vec3{})
      panel[frame] = Part<pd::Animator>("Canvas/Won").CurrentState();
    if (frame == 88) {
      EXPECT_FLOAT_EQ(pd::Time::TimeScale(), 4.0f);
    }
  }
  ASSERT_EQ(widenedAt.size(), trails.size()) << "every trail widened";
  // 0.1 s apart from the last ball found to the first, a second more before the first one,
  // then the paint ball; a ball widens its trail in the frame after it is told to.
  EXPECT_NEAR(widenedAt["StoppedBalls/Ball2"], 7, 1);
  EXPECT_NEAR(widenedAt["StoppedBalls/Ball1"] - widenedAt["StoppedBalls/Ball2"], 6, 1);
  EXPECT_NEAR(widenedAt["StoppedBalls/Ball0"] - widenedAt["StoppedBalls/Ball1"], 66, 1);
  EXPECT_NEAR(widenedAt["PaintBall"] - widenedAt["StoppedBalls/Ball0"], 0, 1);

  ASSERT_FALSE(panel.empty()) << "the won panel came into view";
  EXPECT_NEAR(panel.begin()->first, 90, 1) << "after 1.5 s of real time";
  EXPECT_EQ(panel.begin()->second, "ShowFirstAnimation");
  EXPECT_FLOAT_EQ(pd::Time::TimeScale(), 1.0f);
  const auto second =
      std::find_if(panel.begin(), panel.end(), [](const auto& p) { return p.second == "ShowSecondAnimation"; });
  ASSERT_NE(second, panel.end());
  EXPECT_NEAR(second->first - panel.begin()->first, 120, 2) << "2 s of game time at normal speed";
}

TEST_F(LevelWinPointTest, WithNoBallMotorLeftThePaintBallsWidenAtOnce) {
  LoadLevel();
  Find("StoppedBalls").SetActive(false);
  TouchEndpoint();
  int widenedAt = 0;
  for (int frame = 1; frame <= 30 && widenedAt == 0; ++frame) {
    Frames(1);
    if (Part<pd::TrailRenderer>("PaintBall").widthMultiplier > 1.0f) widenedAt = frame;
  }
  EXPECT_NEAR(widenedAt, 2, 1);
}

// The counter grows by 1 or 2 per win below the threshold (5 by default), so the first
// interstitial of a run comes on the fourth, fifth or sixth win; ad-free time holds it back.
TEST_F(LevelWinPointTest, TheInterstitialComesOnTheFourthToSixthWinAndNeverDuringAdFreeTime) {
  LoadLevel();
  LevelWinPoint& point = Endpoint();
  std::set<int> firstAdAt;
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    pd::engine::SeedRandom(seed);
    LevelWinPoint::numberOfTimesWon = 0;
    Drain();
    int win = 0;
    while (InterstitialsIn(Drain()) == 0 && win < 10) {
      ++win;
      point.ShowInterstitialOnWin();
    }
    firstAdAt.insert(win);
    EXPECT_EQ(LevelWinPoint::numberOfTimesWon, 0) << "the count starts again";
  }
  EXPECT_TRUE(std::all_of(firstAdAt.begin(), firstAdAt.end(), [](int win) { return win >= 4 && win <= 6; }))
      << "first interstitial at wins " << ::testing::PrintToString(firstAdAt);
  EXPECT_GT(firstAdAt.size(), 1u);

  LevelWinPoint::numberOfTimesWon = 5;
  pindrelle::NoAdsHandler::noAdsTimer = 30.0f;
  for (int win = 0; win < 3; ++win) point.ShowInterstitialOnWin();
  EXPECT_EQ(InterstitialsIn(Drain()), 0);
  EXPECT_EQ(LevelWinPoint::numberOfTimesWon, 5) << "held at the threshold";
  pindrelle::NoAdsHandler::noAdsTimer = 0.0f;
  point.ShowInterstitialOnWin();
  EXPECT_EQ(InterstitialsIn(Drain()), 1) << "the first win after the ad-free time";

  point.NumberOfTimesBeforeAd = 0;
  for (int win = 0; win < 3; ++win) point.ShowInterstitialOnWin();
  EXPECT_EQ(InterstitialsIn(Drain()), 3) << "a threshold of 0: every win";
}

}  // namespace
}  // namespace level_test
