// The explosion of an explosion obstacle: how many paint balls leave, when (game time),
// where, with what push, from which templates; and a launched ball on a real explosion
// obstacle among canvas objects, whose paint balls paint and score but change no kinds,
// count against no balls and all freeze in the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "shot/ExplosionTestWorld.h"

namespace shot_test {
namespace {

using pd::Vec2;
using pd::Vec3;
using pindrelle::Points;

// Adds nothing to the shared world; it only gives these tests a suite name of their own.
class PaintExplosionTest : public ExplosionTestWorld {};

TEST_F(PaintExplosionTest, AnExplosionSendsItsCountOfPaintBallsOneEveryTenthOfASecondOfGameTime) {
  struct Case {
    int count;
    float timeScale;
    int expected;
  };
  pd::SceneObject& red = PaintBallTemplate({.collides = false});
  float x = 300.0f;
  // Zero and negative counts send nothing. The time scales differ between cases to show that the
  // spacing follows game time, not the number of frames.
  for (const Case& k : {Case{5, 1.0f, 5}, Case{3, 0.5f, 3}, Case{1, 2.0f, 1}, Case{0, 1.0f, 0}, Case{-2, 1.0f, 0}}) {
    x += 100.0f;
    pd::Time::SetTimeScale(k.timeScale);
    pindrelle::PaintExplosion& explosion = Explosion({x, 0, 0}, {&red}, k.count);
    // Paint balls of earlier cases are still listed, so each case counts from here.
    const size_t before = PaintBalls().size();
    const double triggeredAt = pd::Time::GameTime();
    explosion.TriggerExplosion();
    std::vector<double> leftAfter;  // game time after the trigger of each new paint ball
    // 180 frames are 3 s of frame time. Even at half speed that is 1.5 s of game time, far beyond
    // the last ball due at 0.3 s, which leaves room for a surplus ball to show up.
    for (int frame = 0; frame < 180; ++frame) {
      Frames(1);
      // One entry is added for each ball that is new in this frame, so two balls in the same frame
      // would get the same time and the second would fail the check on its due time.
      for (size_t n = before + leftAfter.size(); n < PaintBalls().size(); ++n)
        leftAfter.push_back(pd::Time::GameTime() - triggeredAt);
    }
    ASSERT_EQ(leftAfter.size(), static_cast<size_t>(k.expected)) << "count " << k.count;
    // The game time one frame covers, and so the most a ball can be late: about 0.033 s at double
    // speed, about 0.008 s at half speed.
    const double frameGameTime = kFrame * k.timeScale;
    for (size_t i = 0; i < leftAfter.size(); ++i) {
      // The first ball waits too: it is due at 0.1 s, not at the trigger, and the fifth at 0.5 s.
      // Times are measured from the trigger, so lateness that added up from ball to ball would
      // break the upper bound.
      const double due = 0.1 * static_cast<double>(i + 1);
      EXPECT_GE(leftAfter[i], due - 1e-6) << "paint ball " << i << " of count " << k.count;
      EXPECT_LT(leftAfter[i], due + frameGameTime + 1e-6) << "paint ball " << i << " of count " << k.count;
    }
    for (pd::SceneObject* ball : PaintBalls()) EXPECT_EQ(ball->Name(), "PaintRed(Clone)");
  }
  pd::Time::SetTimeScale(1.0f);
}

TEST_F(PaintExplosionTest, NothingLeavesWhileGameTimeStandsStillAndTwoExplosionsRunSideBySide) {
  pd::SceneObject& red = PaintBallTemplate({.collides = false});
  pindrelle::PaintExplosion& explosion = Explosion({300, 0, 0}, {&red}, 4);
  pd::Time::SetTimeScale(0.0f);
  explosion.TriggerExplosion();
  Frames(60);
  EXPECT_TRUE(PaintBalls().empty()) << "the waits are in game time";
  pd::Time::SetTimeScale(1.0f);
  // After 0.15 s the first explosion has sent one ball and still owes three, so the second trigger
  // falls in the middle of its run.
  Frames(9);  // 0.15 s
  explosion.TriggerExplosion();
  Frames(60);
  // Four balls from each trigger. If the second trigger restarted or replaced the first run, fewer
  // would arrive.
  EXPECT_EQ(PaintBalls().size(), 8u);
}

TEST_F(PaintExplosionTest, EachPaintBallLeavesNearTheCentreUnrotatedWithAWholeNumberedForceFromAnyTemplate) {
  // The templates differ in ways the copies must not show: one is rotated by 30, yet its copies
  // must start at 0, and the unequal masses prove that the force, not the speed, is what gets
  // drawn.
  const std::vector<pd::SceneObject*> templates = {
      &PaintBallTemplate({.name = "PaintRed", .color = "#ff0000", .collides = false, .templateRotation = 30}),
      &PaintBallTemplate({.name = "PaintBlue", .color = "#0000ff", .collides = false, .mass = 4}),
      &PaintBallTemplate({.name = "PaintGold", .color = "#ffcc00", .collides = false, .mass = 0.5f})};
  // The explosion sits on a child of a moved obstacle: its world position is the centre.
  pd::SceneObject& obstacle = pd::CreateObject("Obstacle");
  obstacle.GetTransform().SetPosition({500, 500, 0});
  pindrelle::PaintExplosion& explosion = Explosion({}, templates, 60);
  explosion.Object().SetParent(&obstacle);
  // Set after the parenting so that it counts from the obstacle: (500, 500) plus (2, -1) gives the
  // centre (502, 499).
  explosion.Object().GetTransform().SetLocalPosition({2, -1, 0});
  const Vec3 centre{502, 499, 0};
  explosion.TriggerExplosion();

  struct Seen {
    pd::SceneObject* ball;
    Vec2 offset;
  };
  std::vector<Seen> seen;
  // Sixty balls at a tenth of a second each need 6 s; the seventh second is slack.
  for (int frame = 0; frame < 60 * 7; ++frame) {
    Frames(1);
    for (pd::SceneObject* ball : PaintBalls()) {
      // Each ball is measured once, in the frame it first appears. Later on it has flown away and
      // its position says nothing about where it started.
      if (std::any_of(seen.begin(), seen.end(), [&](const Seen& s) { return s.ball == ball; })) continue;
      const Vec3 at = ball->GetTransform().Position();
      seen.push_back({ball, {at.x - centre.x, at.y - centre.y}});
      EXPECT_EQ(at.z, 0.0f);
      EXPECT_EQ(ball->GetTransform().Rotation(), 0.0f) << ball->Name();
    }
  }
  ASSERT_EQ(seen.size(), 60u);
  std::set<std::string> names;
  std::set<float> offsets;
  for (const Seen& s : seen) {
    EXPECT_LE(std::abs(s.offset.x), 0.1f + 1e-4f);
    EXPECT_LE(std::abs(s.offset.y), 0.1f + 1e-4f);
    offsets.insert(s.offset.x);
    names.insert(s.ball->Name());
    // Pushed during its first physics step only: velocity = force × step ÷ mass, force whole.
    const pd::Rigidbody2D& body = *s.ball->GetComponent<pd::Rigidbody2D>();
    for (float v : {body.Velocity().x, body.Velocity().y}) {
      // Turns the velocity back into the force. With a step of 0.02 s, a force of 1000 on mass 4
      // gives a velocity of 5, and 5 × 4 ÷ 0.02 is 1000 again. This holds only while nothing else
      // changes the velocity, which is why the templates do not collide.
      const float force = v * body.Mass() / pd::Time::FixedStep();
      EXPECT_NEAR(force, std::round(force), 0.02f) << s.ball->Name();
      EXPECT_GE(std::round(force), -2000.0f);
      // The range is lopsided by one: -2000 can be drawn, 2000 cannot.
      EXPECT_LE(std::round(force), 1999.0f);
    }
  }
  EXPECT_EQ(names, (std::set<std::string>{"PaintRed(Clone)", "PaintBlue(Clone)", "PaintGold(Clone)"}));
  EXPECT_GT(offsets.size(), 50u) << "the start is jittered";
}

TEST_F(PaintExplosionTest, AnExplosionWithoutTemplatesSendsNothingAndSaysWhy) {
  pindrelle::PaintExplosion& explosion = Explosion({300, 0, 0}, {}, 2);
  // Empties the log, so that the count below covers this explosion alone.
  LogLines();
  explosion.TriggerExplosion();
  // Half a second covers both attempts, due at 0.1 s and 0.2 s. A missing template does not end
  // the run after the first one.
  Frames(30);
  EXPECT_TRUE(PaintBalls().empty());
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "PaintExplosion on Burst: explosionParticles is empty; no paint ball sent"),
            2)
      << "one line per paint ball not sent";
}

// ---- a launched ball on a real explosion obstacle ------------------------------------------

/// A pen of four grey canvas objects around a grey explosion obstacle, far from the level.
class ExplosionObstacleTest : public ExplosionTestWorld {
 protected:
  static constexpr Vec2 kCentre{200, 0};
  static constexpr pd::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

  // Builds a paintable object and appends its Points to canvas, so the order of the calls is the
  // order of the list. The test relies on this: it takes the bomb from the back and leaves it out
  // by stopping one short of the end.
  Points& CanvasObject(const std::string& name, Vec2 at, Vec2 size) {
    pd::SceneObject& object = pd::CreateObject(name);
    object.SetTag("Obstacle");
    object.GetTransform().SetPosition(pd::ToVec3(at));
    object.AddComponent<pd::SpriteRenderer>().color = kGrey;
    object.AddComponent<pd::BoxCollider2D>().size = size;
    auto& points = object.AddComponent<Points>();
    points.pointsGainedByCollisionOnThisObject = 10;
    canvas.push_back(&points);
    return points;
  }

  // The sides sit 10 from the centre, 1 thick and 21 long. They reach out to 10.5, the outer face
  // of their neighbours, so the corners are closed and no paint ball can slip out between them.
  void SetUp() override {
    ExplosionTestWorld::SetUp();
    for (const auto& [name, at, size] :
         {std::tuple{"Left", Vec2{-10, 0}, Vec2{1, 21}}, std::tuple{"Right", Vec2{10, 0}, Vec2{1, 21}},
          std::tuple{"Top", Vec2{0, 10}, Vec2{21, 1}}, std::tuple{"Bottom", Vec2{0, -10}, Vec2{21, 1}}})
      CanvasObject(name, kCentre + at, size);
    Points& bomb = CanvasObject("Bomb", kCentre, {2, 2});
    // The default kind is switched off as the explosion kind goes on, before the frames below run
    // the set-up that shows the look.
    bomb.isObstacleDeafault = false;
    bomb.isObstacleExplosion = true;
    pd::SceneObject& look = pd::CreateObject("Look");
    look.SetParent(&bomb.Object());
    bomb.explosionObstacle = &look;
    explosion = &Explosion({},
                           {&PaintBallTemplate({.name = "PaintRed", .color = "#ff0000", .budget = 2}),
                            &PaintBallTemplate({.name = "PaintBlue", .color = "#0000ff", .budget = 2})},
                           kPaintBalls);
    // Parented first and then moved to local zero, so the burst starts at the centre of the bomb.
    explosion->Object().SetParent(&bomb.Object());
    explosion->Object().GetTransform().SetLocalPosition({});
    Frames(30);  // the canvas objects' 0.3 s set-up
  }

  // All six flags are compared, so a second kind switched on beside the default one is noticed as
  // well.
  static bool KeepsDefaultKind(const Points& p) {
    return p.isObstacleDeafault && !p.isObstacleBouncer && !p.isObstacleGiver && !p.isObstacleExplosion &&
           !p.isObstacleTaker && !p.isObstacleMover;
  }

  static constexpr int kPaintBalls = 8;
  std::vector<Points*> canvas;  // the four sides, then the bomb
  pindrelle::PaintExplosion* explosion = nullptr;
};

TEST_F(ExplosionObstacleTest, PaintBallsOfALaunchedBallsExplosionPaintAndScoreButChangeNoKindsAndCountAgainstNoBalls) {
  Points& bomb = *canvas.back();
  ASSERT_TRUE(bomb.isObstacleExplosion);
  ASSERT_TRUE(bomb.explosionObstacle->ActiveSelf()) << "the explosion look shows";
  // One bounce: the launched ball stops at the end of the frame it touches the bomb.
  pd::Prefs::SetInt("NumberOfBounces", 1);
  // From 6 to the left, the bomb's near face is less than 5 away. At 15.6 m/s that takes about a
  // third of a second, well inside the 120 frames allowed below.
  At("LaunchPoint").GetTransform().SetPosition({kCentre.x - 6, kCentre.y, 0});
  // The first argument is the drag, and the ball flies against it, hence the negative x for a
  // flight to the right.
  Spawner().SpawnTheBall({-10, 0}, 0.0f, 1040.0f);  // flies right at 15.6 m/s
  pd::SceneObject& ball = *Balls().back();
  for (int frame = 0; frame < 120 && ball.GetComponent<pd::Rigidbody2D>()->IsSimulated(); ++frame) Frames(1);
  ASSERT_FALSE(ball.GetComponent<pd::Rigidbody2D>()->IsSimulated()) << "the ball met the bomb";
  EXPECT_TRUE(KeepsDefaultKind(bomb)) << "the explosion acted once";

  // These values are taken after the launched ball has stopped, so any later change must come from
  // the paint balls.
  const int ballsToShoot = Stats().currentNumberOfBalls();
  const int ballsInPlay = Stats().currentNumberOfBallsLeft();
  const int scoreAfterBall = pindrelle::LevelScore::score;
  pindrelle::BallContorller::canYouStartAiming = false;
  Points::hitsInARow = 3;  // a launched ball painting now would change the kind it hits

  for (int frame = 0; frame < 60 * 10; ++frame) {
    Frames(1);
    // Checked in every frame, not just at the end, so a kind that changed and changed back would
    // still be caught.
    for (const Points* p : canvas) ASSERT_TRUE(KeepsDefaultKind(*p)) << p->Object().Name() << " at frame " << frame;
    // The count runs 2, 1, 0 in flight and reaches -1 at the freeze. The link between flight and a
    // count of zero or more needs a budget of at least 1, since a ball with budget 0 is still
    // flying at -1.
    for (pd::SceneObject* paintBall : PaintBalls())
      ASSERT_EQ(Flying(*paintBall), MotorOf(*paintBall)._numberOfBounces >= 0)
          << "a paint ball of budget 2 freezes at its third contact";
  }
  EXPECT_EQ(PaintBalls().size(), static_cast<size_t>(kPaintBalls)) << "paint balls never set the bomb off again";
  for (pd::SceneObject* paintBall : PaintBalls()) {
    EXPECT_FALSE(Flying(*paintBall)) << "every paint ball froze in the closed pen";
    EXPECT_TRUE(MotorOf(*paintBall)._lastbounce);
  }
  EXPECT_GT(pindrelle::LevelScore::score, scoreAfterBall) << "paint balls score";
  // Only the four sides are counted. The bomb, last in the list, was already hit by the launched
  // ball, so its colour would prove nothing about paint balls.
  const int painted = static_cast<int>(std::count_if(canvas.begin(), canvas.end() - 1, [](const Points* p) {
    return !pd::SameColor(p->Object().GetComponent<pd::SpriteRenderer>()->color, kGrey);
  }));
  EXPECT_GT(painted, 0) << "paint balls paint the canvas";
  EXPECT_EQ(Stats().currentNumberOfBalls(), ballsToShoot);
  EXPECT_EQ(Stats().currentNumberOfBallsLeft(), ballsInPlay);
  EXPECT_FALSE(Stats().haveLost());
  EXPECT_FALSE(pindrelle::BallContorller::canYouStartAiming) << "paint balls never open aiming";
  EXPECT_EQ(Balls().size(), 1u);
}

}  // namespace
}  // namespace shot_test
