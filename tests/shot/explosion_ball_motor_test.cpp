// The paint ball's motor: it freezes at the contact after the one that spends its budget,
// shrinks at every contact, plays its splashes, keeps or breaks the streak as a launched
// ball does, takes the chosen trail at start and widens it after a win.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/TrailRenderer.h"
#include "shot/ExplosionTestWorld.h"

namespace shot_test {
namespace {

using pd::Vec2;
using pindrelle::ExplosionBallParticleMotor;
using pindrelle::Points;

/// A wall (no canvas object) that counts the contacts of paint balls.
class PaintWall : public pd::BehaviourOf<PaintWall> {
 public:
  static constexpr const char* kTypeName = "PaintWall";
  int contacts = 0;
  static void Describe(pd::Fields<PaintWall>&) {}
  void OnContactBegin(const pd::Contact2D& contact) override {
    // The tag test keeps the count to paint balls, so a launched ball or any other object that
    // meets the wall changes nothing. The null check comes first because the tag is read through
    // the pointer.
    if (contact.other && contact.other->CompareTag("ExplosionBall")) ++contacts;
  }
};

class ExplosionBallMotorTest : public ExplosionTestWorld {
 protected:
  void RegisterTestTypes() override {
    ExplosionTestWorld::RegisterTestTypes();
    pd::RegisterType(pd::TypeOf<PaintWall>());
  }

  /// Two walls `gap` apart (inner faces) around a centre.
  void Pen(Vec2 centre, float gap) {
    // Only the pointers are dropped here; the earlier walls are not destroyed. WallContacts then
    // starts again from zero, because it adds up the counters of the new pair alone.
    walls.clear();
    for (float side : {-1.0f, 1.0f}) {
      pd::SceneObject& wall = pd::CreateObject("Wall");
      // Half the gap plus half the wall's thickness of 1 puts the inner face in the right place: a
      // gap of 6 gives wall centres at 3.5 and inner faces at 3 on each side.
      wall.GetTransform().SetPosition({centre.x + side * (gap / 2 + 0.5f), centre.y, 0});
      wall.AddComponent<pd::BoxCollider2D>().size = {1, 20};
      walls.push_back(&wall.AddComponent<PaintWall>());
    }
  }
  int WallContacts() const {
    int n = 0;
    for (const PaintWall* w : walls) n += w->contacts;
    return n;
  }
  /// A copy of the template at a point, flying at a velocity.
  pd::SceneObject& Throw(pd::SceneObject& original, Vec2 at, Vec2 velocity) {
    // The template itself stays where it is and can be thrown again, which the trail test does 24
    // times. The velocity is set directly, so no force or mass plays a part.
    pd::SceneObject& ball = pd::Instantiate(original, pd::ToVec3(at), 0.0f);
    ball.GetComponent<pd::Rigidbody2D>()->SetVelocity(velocity);
    return ball;
  }
  /// The paint ball's own contact handler, as the physics step would call it.
  static void Touch(pd::SceneObject& ball, pd::SceneObject& other) {
    // The contact is filled in by hand, seen from the ball: collider is the ball's own and
    // otherCollider belongs to what it hit. No physics step is needed, so a test can choose
    // exactly one contact with exactly one object.
    pd::Contact2D contact;
    contact.collider = ball.GetComponent<pd::Collider2D>();
    contact.otherCollider = other.GetComponent<pd::Collider2D>();
    contact.other = &other;
    MotorOf(ball).OnContactBegin(contact);
  }
  static float Scale(const pd::SceneObject& ball) { return ball.GetTransform().LocalScale().x; }
  static const pd::ParticleEffect& Effect(const pd::SceneObject& ball, const char* child) {
    return *ball.FindChild(child)->GetComponent<pd::ParticleEffect>();
  }
  static float TrailWidth(const pd::SceneObject& ball) {
    return ball.GetComponentInChildren<pd::TrailRenderer>(true)->widthMultiplier;
  }

  // Borrowed pointers to components that live on the wall objects; only the latest pen is listed.
  std::vector<PaintWall*> walls;
};

TEST_F(ExplosionBallMotorTest, APaintBallFreezesAtTheContactAfterTheOneThatSpendsItsBudget) {
  // The freezing contact is one more than the budget, except that budget 0 behaves like budget 1.
  // With budget 0 the first contact already takes the count to -1 but only marks the last bounce;
  // the second contact freezes the ball.
  struct Case {
    int budget;
    float divider;
    int freezesAtContact;
  };
  float y = 0.0f;
  for (const Case& k : {Case{5, 2, 6}, Case{1, 2, 2}, Case{0, 2, 2}, Case{3, 1, 4}}) {
    // Pens are 40 apart and their walls 20 tall, so the walls of one case never reach into the
    // next.
    y += 40.0f;
    Pen({-100, y}, 6);
    const int ballsToShoot = Stats().currentNumberOfBalls();
    const int ballsInPlay = Stats().currentNumberOfBallsLeft();
    // Closed on purpose before the flight, so that the check at the end would notice a paint ball
    // that opened it.
    pindrelle::BallContorller::canYouStartAiming = false;
    pd::SceneObject& ball = Throw(PaintBallTemplate({.budget = k.budget, .divider = k.divider}), {-100, y}, {15, 0});
    ExplosionBallParticleMotor& motor = MotorOf(ball);
    float scaleBefore = Scale(ball);
    // The cap of 400 frames, about 6.7 s, ends the loop for a ball that never freezes; the
    // assertion after the loop then fails instead of the test hanging.
    for (int frame = 0; frame < 400 && Flying(ball); ++frame) {
      const int seenBefore = WallContacts();
      Frames(1);
      const int seen = WallContacts();
      // The checks below compare one shrink with one contact. Two contacts in a single frame would
      // divide the scale twice and make them fail for the wrong reason.
      ASSERT_LE(seen - seenBefore, 1) << "one contact per frame in this pen";
      if (seen > seenBefore) {
        // The freezing contact shrinks the ball as well: budget 5 with divider 2 makes six
        // contacts and leaves 1/64 of the starting scale. Divider 1 leaves the size alone.
        EXPECT_NEAR(Scale(ball), scaleBefore / k.divider, 1e-6f) << "budget " << k.budget << ", contact " << seen;
        scaleBefore = Scale(ball);
      }
      // The count is not held at zero. Budget 5 ends at -1 after its sixth contact, and budget 0
      // ends at -2 after its second.
      EXPECT_EQ(motor._numberOfBounces, k.budget - seen);
      // The part about seen matters for budget 0, which has nothing left from the start and yet
      // must not be marked before it touches something.
      EXPECT_EQ(motor._lastbounce, seen > 0 && k.budget - seen <= 0) << "budget " << k.budget << ", contact " << seen;
      EXPECT_EQ(Flying(ball), seen < k.freezesAtContact) << "budget " << k.budget << ", contact " << seen;
    }
    ASSERT_FALSE(Flying(ball)) << "budget " << k.budget;
    const pd::Vec3 restingAt = ball.GetTransform().Position();
    Frames(30);
    EXPECT_EQ(WallContacts(), k.freezesAtContact) << "a frozen paint ball touches nothing";
    EXPECT_EQ(ball.GetTransform().Position(), restingAt);
    EXPECT_EQ(Stats().currentNumberOfBalls(), ballsToShoot);
    EXPECT_EQ(Stats().currentNumberOfBallsLeft(), ballsInPlay) << "the level state is never told";
    EXPECT_FALSE(Stats().haveLost());
    EXPECT_FALSE(pindrelle::BallContorller::canYouStartAiming) << "aiming is never reopened";
  }
}

TEST_F(ExplosionBallMotorTest, AContactPlaysTheSplashAndEndsTheStreakWithTheMissSoundUnlessItIsACanvasObject) {
  struct Case {
    const char* what;
    const char* tag;
    int streakBefore;
    bool splashes;
    int streakAfter;
    bool miss;
    bool bonus;
  };
  // Two things decide the outcome: the Obstacle tag decides whether the streak survives, and a
  // streak above zero together with splashes being set decides whether the bonus effect plays. A
  // streak of -1 must stay -1, not be lifted to 0.
  const Case cases[] = {
      {"a wall during a streak", "Untagged", 3, true, 0, true, false},
      {"another paint ball", "ExplosionBall", 2, true, 0, true, false},
      {"a launched ball", "Ball", 1, true, 0, true, false},
      {"a canvas object during a streak", "Obstacle", 2, true, 2, false, true},
      {"a canvas object with no streak", "Obstacle", 0, true, 0, false, false},
      {"a canvas object with a broken streak", "Obstacle", -1, true, -1, false, false},
      {"a wall, no splashes set", "Untagged", 2, false, 0, true, false},
      {"a canvas object, no splashes set", "Obstacle", 2, false, 2, false, false},
  };
  pd::SceneObject& other = pd::CreateObject("Other");
  other.AddComponent<pd::BoxCollider2D>();
  float x = 300.0f;
  for (const Case& k : cases) {
    x += 10.0f;
    pd::SceneObject& ball = Throw(PaintBallTemplate({.budget = 5, .splashes = k.splashes}), {x, 300}, {});
    // One frame lets the motor start before the contact is handed to it.
    Frames(1);
    // Called for its side effect: it throws away the sounds so far, so that the comparison after
    // the contact sees only what that contact played.
    SoundsPlayed();
    other.SetTag(k.tag);
    // The streak is shared by all balls, so each case sets it anew and does not inherit the value
    // the case before left behind.
    Points::hitsInARow = k.streakBefore;
    Touch(ball, other);
    EXPECT_EQ(Points::hitsInARow, k.streakAfter) << k.what;
    EXPECT_EQ(SoundsPlayed(), k.miss ? std::vector<std::string>{"missSound"} : std::vector<std::string>{}) << k.what;
    EXPECT_EQ(Effect(ball, "Splash").IsPlaying(), k.splashes) << k.what;
    EXPECT_EQ(Effect(ball, "Bonus").IsPlaying(), k.bonus) << k.what;
    EXPECT_EQ(MotorOf(ball)._numberOfBounces, 4) << k.what << ": every contact spends a bounce";
    EXPECT_NEAR(Scale(ball), 0.5f, 1e-6f) << k.what;
  }
}

TEST_F(ExplosionBallMotorTest, APaintBallTakesTheChosenTrailAtWidthOneWhenItStarts) {
  // The index counts from zero, so 1 selects the second trail. It has to be stored before the ball
  // starts, because the motor picks its trail then.
  pd::Prefs::SetInt("ChosenBallTrail", 1);
  pd::SceneObject& ball = Throw(PaintBallTemplate({}), {300, 300}, {});
  Frames(1);
  const ExplosionBallParticleMotor& motor = MotorOf(ball);
  ASSERT_TRUE(motor._ballController);
  EXPECT_EQ(motor._ballController.Get(), &Controller());
  ASSERT_TRUE(motor.trailRenderer);
  EXPECT_EQ(motor.trailRenderer.Get(), ball.FindChild("Trail")->GetComponent<pd::TrailRenderer>());
  EXPECT_EQ(TrailWidth(ball), 1.0f) << "the template's width 3 is reset";
  ASSERT_EQ(motor.trailRenderer->materials.size(), 2u) << "the level's second trail";
  EXPECT_EQ(motor.trailRenderer->materials, Controller().ballTrailMaterials());
}

TEST_F(ExplosionBallMotorTest, TheTrailWidensToAWholeFiveToFourteenTimesWithinASecondWithoutWaitingForAStop) {
  // Without collisions the balls cannot stop or disturb one another, so the flight outlasts the
  // whole widening.
  pd::SceneObject& original = PaintBallTemplate({.collides = false});
  std::vector<pd::SceneObject*> balls;
  for (int i = 0; i < 24; ++i) balls.push_back(&Throw(original, {300.0f + 3.0f * static_cast<float>(i), 300}, {0, 1}));
  Frames(1);
  for (pd::SceneObject* ball : balls) MotorOf(*ball).widenTheTrail();
  Frames(1);
  Frames(29);  // half a second on: on its way
  std::vector<float> halfway;
  for (pd::SceneObject* ball : balls) {
    EXPECT_TRUE(Flying(*ball)) << "it widens while flying";
    halfway.push_back(TrailWidth(*ball));
  }
  // Together with the 30 frames before, this makes 65 frames or about 1.08 s, just past the end of
  // the widening.
  Frames(35);  // past one second: done
  std::vector<float> widths;
  for (size_t i = 0; i < balls.size(); ++i) {
    const float width = TrailWidth(*balls[i]);
    widths.push_back(width);
    EXPECT_EQ(width, std::round(width)) << "a whole number of times";
    EXPECT_GE(width, 5.0f);
    EXPECT_LE(width, 14.0f);
    // The growth is linear from width 1: a ball that ends at 9 should be near 5 halfway, give or
    // take 0.32. The 4 percent allowance covers a little more than two frames of growth.
    EXPECT_NEAR(halfway[i], 1.0f + (width - 1.0f) * 0.5f, (width - 1.0f) * 0.04f) << "ball " << i;
  }
  // Ten widths are possible, and 24 balls should hit more than three of them. A single draw shared
  // by all balls would give just one.
  EXPECT_GT(std::set<float>(widths.begin(), widths.end()).size(), 3u) << "the width is drawn per ball";
  Frames(30);
  for (size_t i = 0; i < balls.size(); ++i) EXPECT_EQ(TrailWidth(*balls[i]), widths[i]) << "the routine ended";
}

}  // namespace
}  // namespace shot_test
