// The shot controller on a tiny level: its set-up, the aim from touch to release, what cancels
// a shot, the drag clamp, the dots and the trajectory prediction behind them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/LevelScore.h"
#include "platform/Animator.h"
#include "platform/Physics2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/TrailRenderer.h"
#include "platform/UiScrollbar.h"
#include "shot/ShotTestWorld.h"
#include "shot/TrajectoryPathController.h"

namespace shot_test {
namespace {

using pd::Vec2;
using pindrelle::BallContorller;

constexpr pd::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// The tolerance applies to each axis on its own, not to the distance between the points.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

class ShotAimTest : public ShotTestWorld {
 protected:
  std::string QuitZoneState() { return At("QuitZone").GetComponent<pd::Animator>()->CurrentState(); }
  // Gives 0 while the list is still empty and skips dots that no longer exist, so it can be called
  // at any time during the set-up.
  int ActiveDots() const {
    int active = 0;
    for (const auto& dot : BallContorller::pointsOfTrajectory) active += dot && dot->ActiveSelf() ? 1 : 0;
    return active;
  }
};

TEST_F(ShotAimTest, SetUpParksTheLaunchPointMakesSixteenHiddenDotsAndOpensTheGateAfterOnePointSevenSeconds) {
  // A leftover score from an earlier level; loading has to bring it back to 0.
  pindrelle::LevelScore::score = 7;
  LoadLevel();
  EXPECT_EQ(pindrelle::LevelScore::score, 0);
  EXPECT_EQ(At("LaunchPoint").GetTransform().Position(), (pd::Vec3{100, 100, 0}));
  EXPECT_FALSE(BallContorller::canYouStartAiming);
  EXPECT_TRUE(BallContorller::pointsOfTrajectory.empty());

  Frames(36);  // 0.6 s
  ASSERT_EQ(BallContorller::pointsOfTrajectory.size(), 16u);
  ASSERT_EQ(BallContorller::pointsOfTrajectorySpriteRenderer.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    const pd::SceneObject& dot = *BallContorller::pointsOfTrajectory[static_cast<size_t>(i)];
    EXPECT_EQ(dot.Name(), "Indicator" + std::to_string(i));
    EXPECT_FALSE(dot.ActiveSelf());
    EXPECT_EQ(dot.GetTransform().Position(), (pd::Vec3{100, 100, 0}));
    // The two lists run in parallel: entry i of the renderers belongs to dot i, and code that
    // colours or moves dots by index depends on that.
    EXPECT_EQ(BallContorller::pointsOfTrajectorySpriteRenderer[static_cast<size_t>(i)].Get(),
              dot.GetComponent<pd::SpriteRenderer>());
  }

  // 36 + 57 = 93 frames, still short of 1.7 s. The shot tried next takes three frames of its own,
  // and the nine after it bring the total to 105, or 1.75 s.
  Frames(57);  // 1.55 s: still locked, a touch is not even seen
  EXPECT_FALSE(BallContorller::canYouStartAiming);
  Shoot(kAimPoint, {0, -11}, 1);
  EXPECT_TRUE(Balls().empty());
  Frames(9);  // 1.75 s
  EXPECT_TRUE(BallContorller::canYouStartAiming);
}

TEST_F(ShotAimTest, ADragFromTheAimZoneFiresOneBallOppositeTheDragAtTheSpeedTheDotsShow) {
  WaitForAiming();
  // Index 1, counted from zero, is the entry of myArrayOfMaterialArray that the ball's trail is
  // compared with at the end.
  pd::Prefs::SetInt("ChosenBallTrail", 1);

  Touch(kAimPoint);
  ExpectNear(At("LaunchPoint").GetTransform().Position().XY(), kAimPoint, 1e-3f, "launch point under the finger");
  EXPECT_TRUE(Controller()._canShoot);
  EXPECT_EQ(QuitZoneState(), "Shown");
  EXPECT_EQ(BallContorller::ballColor, kRed);
  EXPECT_EQ(BallContorller::pointsOfTrajectorySpriteRenderer[3]->color, kRed);
  EXPECT_EQ(At("LaunchPoint/Marker").GetComponent<pd::SpriteRenderer>()->color, kRed);

  // Twelve frames are 0.2 s, longer than both the 0.1 s after which the dots appear and the 0.15 s
  // a release needs in order to fire.
  DragTo({0, -11}, 12);
  // The drag is the finger's position minus the point first touched: (0, -11) minus (0, -8).
  ExpectNear(Controller().ballDirection, {0, -3}, 1e-3f, "drag vector");
  ExpectNear(At("LaunchPoint").GetTransform().Up(), {0, 1}, 1e-4f, "launch point faces the flight");
  // v = −drag × 15.6 ÷ mass 10 = (0, 4.68); the first dot is one prediction step of 0.075 s on.
  pindrelle::BallContorller& c = Controller();
  // The same prediction is run again from the controller's own body, so the dots are checked
  // against the whole path and not just the first point worked out by hand.
  const std::vector<Vec2> path =
      pindrelle::TrajectoryPathController::Plot(*c.rb, kAimPoint, -c.ballDirection * 15.6f / 10.0f, 16);
  ExpectNear(path[0], {0, -8 + 4.68f * 0.075f}, 1e-3f, "first predicted point");
  ASSERT_EQ(ActiveDots(), 16);
  for (size_t i = 0; i < 16; ++i) {
    const pd::Transform& dot = BallContorller::pointsOfTrajectory[i]->GetTransform();
    ExpectNear(dot.Position().XY(), path[i], 1e-4f, "dot " + std::to_string(i));
    // Dots shrink along the path, from 1/7 for the first to 1/22 for the last.
    EXPECT_NEAR(dot.LocalScale().x, 1.0f / static_cast<float>(i + 7), 1e-6f) << "dot " << i;
  }

  Release();
  const std::vector<pd::SceneObject*> balls = Balls();
  ASSERT_EQ(balls.size(), 1u);
  pd::SceneObject& ball = *balls[0];
  EXPECT_EQ(ball.Name(), "ShotBallRed(Clone)");
  ExpectNear(ball.GetTransform().Position().XY(), kAimPoint, 1e-3f, "ball starts at the launch point");
  // One of the level's four balls is spent by the shot, and the counter on screen must agree.
  EXPECT_EQ(Stats().currentNumberOfBalls(), 3);
  EXPECT_EQ(Counter().balls.size(), 3u);
  EXPECT_FALSE(BallContorller::canYouStartAiming);
  EXPECT_FALSE(Controller()._canShoot);
  EXPECT_EQ(Controller().clickTimer, 0.0f);
  EXPECT_EQ(ActiveDots(), 0);
  EXPECT_EQ(At("LaunchPoint").GetTransform().Position(), (pd::Vec3{100, 100, 0}));
  EXPECT_EQ(QuitZoneState(), "Hidden");

  // Three frames give physics time for a step, after which the ball must move at the very speed
  // used for the predicted path.
  Frames(3);
  ExpectNear(ball.GetComponent<pd::Rigidbody2D>()->Velocity(), {0, 4.68f}, 2e-3f, "launch velocity");
  const pd::TrailRenderer& trail = *ball.GetComponentInChildren<pd::TrailRenderer>();
  EXPECT_EQ(trail.materials, c.myArrayOfMaterialArray[1].trailMaterialArray);
  EXPECT_EQ(trail.widthMultiplier, 1.0f);
}

TEST_F(ShotAimTest, AReleaseFiresOnlyAfterAHoldLongerThanFifteenHundredths) {
  WaitForAiming();
  struct Case {
    float held;
    bool fires;
  };
  // The limit itself does not fire: 0.15 is still too short and 0.1501 is enough.
  for (const Case& k : {Case{0.1f, false}, Case{0.15f, false}, Case{0.1501f, true}}) {
    // Reopened for each case, so none depends on whether the one before it fired and closed the
    // gate.
    BallContorller::canYouStartAiming = true;
    const size_t before = Balls().size();
    Touch(kAimPoint);
    DragTo({1, -10}, 1);
    // Whole frames could not land on 0.1501, so the time held is written straight into the timer
    // just before the release.
    Controller().clickTimer = k.held;  // the release frame runs no hold step
    Release();
    EXPECT_EQ(Balls().size(), before + (k.fires ? 1 : 0)) << "held " << k.held;
    EXPECT_EQ(BallContorller::canYouStartAiming, !k.fires) << "held " << k.held;
  }
}

TEST_F(ShotAimTest, ADragOfLengthZeroFiresABallThatGetsNoPush) {
  WaitForAiming();
  // Held for 20 frames at the point of the touch. The time held alone decides that a ball is
  // fired; the drag only sets the push, and here it is (0, 0).
  Shoot(kAimPoint, kAimPoint, 20);
  ASSERT_EQ(Balls().size(), 1u);
  Frames(5);
  ExpectNear(Balls()[0]->GetComponent<pd::Rigidbody2D>()->Velocity(), {0, 0}, 1e-6f, "no push");
}

TEST_F(ShotAimTest, ReleasingOverTheQuitZoneOrTouchingOutsideTheAimZoneOrOnAnObstacleNeverFires) {
  WaitForAiming();
  struct Case {
    const char* what;
    Vec2 touch, release;
  };
  for (const Case& k : {Case{"released over the quit zone", kAimPoint, {20, 10}},
                        Case{"touched outside the aim zone", {0, 5}, {0, 2}},
                        Case{"touched on the rock in the aim zone", {-10, -8}, {-10, -11}}}) {
    Touch(k.touch);
    // Half a second is far longer than a shot needs, so a short hold cannot be the reason that
    // nothing fires.
    DragTo(k.release, 30);
    // Only the first case ends over the quit zone; the other two must be refused because of where
    // the touch began. The text is wrapped in std::string because == on two plain char pointers
    // would compare addresses.
    EXPECT_EQ(Controller().quitAimingHit().collider != nullptr, std::string(k.what) == "released over the quit zone")
        << k.what;
    Release();
    EXPECT_TRUE(Balls().empty()) << k.what;
    EXPECT_EQ(Stats().currentNumberOfBalls(), 4) << k.what;
    EXPECT_TRUE(BallContorller::canYouStartAiming) << k.what;
    EXPECT_EQ(ActiveDots(), 0) << k.what;
    EXPECT_EQ(QuitZoneState(), "Hidden") << k.what;
    EXPECT_EQ(At("LaunchPoint").GetTransform().Position(), (pd::Vec3{100, 100, 0})) << k.what;
  }
}

TEST_F(ShotAimTest, ADragLongerThanTheMaximumIsCutToItsLengthInTheSameDirection) {
  WaitForAiming();
  BallContorller& c = Controller();
  c.startingTouchPosition = kAimPoint;
  struct Case {
    Vec2 drag, expected;
  };
  // The maximum length is 10. (6, 8) is exactly that long and stays as it is; (30, 40) has length
  // 50 and is scaled by 10/50 to (6, 8).
  for (const Case& k : {Case{{3, 4}, {3, 4}}, Case{{6, 8}, {6, 8}}, Case{{30, 40}, {6, 8}}, Case{{0, -25}, {0, -10}}}) {
    // Both the start and the finger's position are written directly, so the clamp is tested
    // without a touch, a camera or the aim zone.
    c.mousePos2D = kAimPoint + k.drag;
    c.MouseButtonHoldActions();  // the tutorials' seam: one held frame at mousePos2D
    ExpectNear(c.ballDirection, k.expected, 1e-5f, "drag " + std::to_string(k.drag.x) + "," + std::to_string(k.drag.y));
  }
}

TEST_F(ShotAimTest, TheDotsShowAfterATenthOfASecondAndOnlyWhileBallsAreLeft) {
  WaitForAiming();
  Touch(kAimPoint);
  DragTo({0, -10}, 4);  // 5 held frames: 0.083 s
  EXPECT_EQ(ActiveDots(), 0);
  Frames(4);  // 0.15 s
  EXPECT_EQ(ActiveDots(), 16);
  // Released at about 0.15 s, which is not long enough to fire. The four balls are therefore still
  // there to be used up below, and the gate stays open for the second touch.
  Release();

  // With no ball left the dots stay hidden; a release still closes the gate, asks the
  // spawner, which launches nothing, and updates the counter.
  Stats().UseBalls(4);
  Touch(kAimPoint);
  DragTo({0, -10}, 20);
  EXPECT_EQ(ActiveDots(), 0);
  Release();
  EXPECT_TRUE(Balls().empty());
  // An empty stock does not change how a release is handled: the gate closes just as it does after
  // a real shot.
  EXPECT_FALSE(BallContorller::canYouStartAiming);
  EXPECT_TRUE(Counter().balls.empty());
  EXPECT_FALSE(At("Hud/Counter/LastBall").ActiveSelf());
}

TEST_F(ShotAimTest, ATransparentBallColourAtCreationPaintsTheMarkerTransparentAndTheDotsOpaqueBlack) {
  pd::SceneObject& blue = Template("ShotBallBlue");
  // Changed on the template before the level loads, because the marker takes its colour when the
  // controller is created.
  blue.GetComponent<pd::SpriteRenderer>()->color = {0, 0, 0, 0};
  pindrelle::SpawnBall::ball = &blue;  // as the previous level left it
  LoadLevel();
  EXPECT_EQ(BallContorller::bally.Get(), &blue);
  EXPECT_EQ(At("LaunchPoint/Marker").GetComponent<pd::SpriteRenderer>()->color, (pd::Color{0, 0, 0, 0}));
  Frames(66);  // 1.1 s: the dots are made and painted
  // The dots get an alpha of 1 whatever the ball's alpha is, while the marker above keeps the 0.
  for (const auto& sprite : BallContorller::pointsOfTrajectorySpriteRenderer)
    EXPECT_EQ(sprite->color, (pd::Color{0, 0, 0, 1}));
}

TEST_F(ShotAimTest, SpinControlsSetTheTorqueAndAZeroTorqueShootsWithTheMinimum) {
  Frames(1);  // the spawner starts
  BallContorller& c = Controller();
  // The buttons are switches that exclude each other: left gives 300, right then clears left and
  // gives -300, and a second press of right turns the spin off. Off means a torque of 10, not 0.
  c.TorqueLeftButton();
  EXPECT_TRUE(c.isTorqueLeft);
  EXPECT_EQ(c.torque, 300.0f);
  c.TorqueRightButton();
  EXPECT_TRUE(c.isTorqueRight);
  EXPECT_FALSE(c.isTorqueLeft);
  EXPECT_EQ(c.torque, -300.0f);
  c.TorqueRightButton();
  EXPECT_FALSE(c.isTorqueRight);
  EXPECT_EQ(c.torque, 10.0f);

  At("Hud/LeftSpin").GetComponent<pd::Scrollbar>()->value = 0.25f;
  At("Hud/RightSpin").GetComponent<pd::Scrollbar>()->value = 0.5f;
  // Set to a value other than zero so that the reset by the slider can be seen.
  c.clickTimer = 1.0f;
  c.TroqueLeftSlider();
  // The left slider at 0.25 gives -250, a negative torque where the left button gives a positive
  // one. Moving it also puts the right slider back to 0.
  EXPECT_EQ(c.torque, -250.0f);
  EXPECT_EQ(At("Hud/RightSpin").GetComponent<pd::Scrollbar>()->value, 0.0f);
  EXPECT_EQ(c.clickTimer, 0.0f);

  // A torque of exactly 0 is replaced when the ball is spawned: the spawner receives a spin of 20.
  c.torque = 0.0f;
  c.SpawnTheBall();
  EXPECT_EQ(pindrelle::SpawnBall::spin, 20.0f);
  EXPECT_EQ(pindrelle::SpawnBall::power, 1040.0f);
}

TEST_F(ShotAimTest, ThePredictionFollowsItsStepsOfThirtySolverSubSteps) {
  pd::SceneObject& probe = pd::CreateObject("Probe");
  pd::Rigidbody2D& body = probe.AddComponent<pd::Rigidbody2D>();
  body.gravityScale = 2.0f;
  body.linearDrag = 0.5f;
  // timestep = 0.02 ÷ 8 × 30 = 0.075 s; gravity step = (0, −9.81) × 2 × 0.075²; drag factor 0.9625.
  const std::vector<Vec2> points = pindrelle::TrajectoryPathController::Plot(body, {1, 2}, {3, 4}, 3);
  ASSERT_EQ(points.size(), 3u);
  const Vec2 gravityStep{0.0f, -9.81f * 2.0f * 0.075f * 0.075f};
  const Vec2 step1 = (Vec2{3, 4} * 0.075f + gravityStep) * 0.9625f;
  // Each step starts from the previous displacement, not from the launch velocity, so drag builds
  // up: x moves 0.2165625 in the first step and about 0.2084 in the second.
  const Vec2 step2 = (step1 + gravityStep) * 0.9625f;
  ExpectNear(points[0], Vec2{1, 2} + step1, 1e-5f, "point 0");
  ExpectNear(points[1], Vec2{1, 2} + step1 + step2, 1e-5f, "point 1");
  ExpectNear(points[0], {1.2165625f, 2.1825236f}, 1e-5f, "point 0 by hand");

  // A count of zero or less gives an empty path, not an error.
  EXPECT_TRUE(pindrelle::TrajectoryPathController::Plot(body, {1, 2}, {3, 4}, 0).empty());
  EXPECT_TRUE(pindrelle::TrajectoryPathController::Plot(body, {1, 2}, {3, 4}, -2).empty());

  // Half the velocity iterations: each step spans twice the time.
  body.gravityScale = 0.0f;
  // With gravity and drag gone, the displacement is just velocity times step: 0.02 ÷ 4 × 30 = 0.15
  // s at speed 1.
  body.linearDrag = 0.0f;
  pd::Physics2D::SetVelocityIterations(4);
  ExpectNear(pindrelle::TrajectoryPathController::Plot(body, {0, 0}, {1, 0}, 1)[0], {0.15f, 0}, 1e-6f, "4 iterations");
  // The setting is shared by all physics, and the step of 0.075 s that other predictions expect
  // depends on 8 iterations.
  pd::Physics2D::SetVelocityIterations(8);
}

}  // namespace
}  // namespace shot_test
