// The ball motor in real physics: a ball launched between two walls spends a bounce per
// contact and stops at the end of the frame of the contact that uses up its budget; givers
// and takers change the budget in the same contact; the trail widens once the ball stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "canvas/Points.h"
#include "platform/ParticleEffect.h"
#include "platform/Physics2D.h"
#include "platform/TrailRenderer.h"
#include "shot/ShotTestWorld.h"

namespace shot_test {
namespace {

using pd::Vec2;
using pindrelle::BallMotor;

/// A wall that counts the contacts of balls and, when armed, acts on the next ball as a
/// giver (add) or a taker (remove) would, in the same contact.
class BallWall : public pd::BehaviourOf<BallWall> {
 public:
  static constexpr const char* kTypeName = "BallWall";
  int contacts = 0;
  int add = 0;
  int remove = 0;
  static void Describe(pd::Fields<BallWall>&) {}
  void OnContactBegin(const pd::Contact2D& contact) override {
    BallMotor* motor = contact.other->GetComponent<BallMotor>();
    if (!motor) return;
    ++contacts;
    if (add > 0) motor->AddBallBounces(std::exchange(add, 0));
    if (remove > 0) motor->RemoveBallBounce(std::exchange(remove, 0));
  }
};

class BallMotorTest : public ShotTestWorld {
 protected:
  void RegisterTestTypes() override { pd::RegisterType(pd::TypeOf<BallWall>()); }

  /// Two walls `gap` apart (inner faces) around a centre, well away from the level.
  void Pen(Vec2 centre, float gap) {
    for (float side : {-1.0f, 1.0f}) {
      pd::SceneObject& wall = pd::CreateObject("Wall");
      wall.GetTransform().SetPosition({centre.x + side * (gap / 2 + 0.5f), centre.y, 0});
      wall.AddComponent<pd::BoxCollider2D>().size = {1, 20};
      walls.push_back(&wall.AddComponent<BallWall>());
    }
  }
  int WallContacts() const {
    int n = 0;
    for (const BallWall* w : walls) n += w->contacts;
    return n;
  }
  /// Fires one ball from `at` the way a release does (drag `drag`, force 1040 → 1.56 m/s per unit).
  pd::SceneObject& Launch(Vec2 at, Vec2 drag) {
    At("LaunchPoint").GetTransform().SetPosition(pd::ToVec3(at));
    pindrelle::BallContorller::canYouStartAiming = false;
    const size_t before = Balls().size();
    Spawner().SpawnTheBall(drag, 0.0f, 1040.0f);
    EXPECT_EQ(Balls().size(), before + 1);
    return *Balls().back();
  }
  static BallMotor& Motor(pd::SceneObject& ball) { return *ball.GetComponent<BallMotor>(); }
  static bool Flying(pd::SceneObject& ball) { return ball.GetComponent<pd::Rigidbody2D>()->IsSimulated(); }
  static float Scale(pd::SceneObject& ball) { return ball.GetTransform().LocalScale().x; }
  static float TrailWidth(pd::SceneObject& ball) {
    return ball.GetComponentInChildren<pd::TrailRenderer>()->widthMultiplier;
  }

  void SetUp() override {
    ShotTestWorld::SetUp();
    Frames(1);  // the spawner and counter start
    pd::PhysicsMaterial2D::Named("ShotBall")->SetBounciness(1.0f);  // the ball keeps its speed
  }

  std::vector<BallWall*> walls;
};

TEST_F(BallMotorTest, TheBallStopsAtTheEndOfTheFrameOfItsFourthContactAndOnlyTheLastBallLoses) {
  struct Case {
    int ballsBeforeShot;
    bool loses;
  };
  for (const Case& k : {Case{4, false}, Case{1, true}}) {
    LoadLevel();
    walls.clear();
    Frames(1);
    Stats().UseBalls(4 - k.ballsBeforeShot);
    Pen({-100, 0}, 6);
    pindrelle::Points::hitsInARow = 3;
    pd::SceneObject& ball = Launch({-100, 0}, {10, 0});  // flies left at 15.6 m/s
    bool stopped = false;
    float scaleBefore = Scale(ball);
    for (int frame = 0; frame < 300 && !stopped; ++frame) {
      const int seenBefore = WallContacts();
      Frames(1);
      const int seen = WallContacts();
      ASSERT_LE(seen - seenBefore, 1) << "one contact per frame in this pen";
      if (seen > seenBefore) {
        EXPECT_NEAR(Scale(ball), scaleBefore / 2, 1e-6f) << "each contact halves the ball";
        scaleBefore = Scale(ball);
        EXPECT_EQ(pindrelle::Points::hitsInARow, 0) << "a wall ends the streak";
      }
      EXPECT_EQ(Motor(ball)._numberOfBounces, 4 - seen);
      stopped = !Flying(ball);
      EXPECT_EQ(stopped, seen >= 4) << "after contact " << seen;
    }
    ASSERT_TRUE(stopped);
    // The stop reopens the gate; the loss that follows the last ball closes it again.
    EXPECT_EQ(pindrelle::BallContorller::canYouStartAiming, !k.loses);
    EXPECT_EQ(Stats().currentNumberOfBallsLeft(), 3);
    EXPECT_EQ(Stats().haveLost(), k.loses) << k.ballsBeforeShot << " balls before the shot";
    const pd::ParticleEffect& glow = *ball.FindChild("Glow")->GetComponent<pd::ParticleEffect>();
    EXPECT_FALSE(glow.IsPlaying());
    EXPECT_NEAR(glow.startSize, 0.8f, 1e-6f);
    const pd::Vec3 restingAt = ball.GetTransform().Position();
    Frames(30);
    EXPECT_EQ(WallContacts(), 4);
    EXPECT_EQ(ball.GetTransform().Position(), restingAt);
  }
}

TEST_F(BallMotorTest, TwoContactsInOneFrameThatUseUpTheBudgetStopTheBallOnce) {
  pd::Prefs::SetInt("NumberOfBounces", 2);
  Pen({-200, 0}, 1.1f);  // 0.05 m each side of a ball of radius 0.5
  pd::SceneObject& ball = Launch({-200, 0}, {10, 0});
  world.Frame(0.3f);  // fifteen physics steps in one frame
  ASSERT_GE(WallContacts(), 2);
  EXPECT_FALSE(Flying(ball));
  EXPECT_LE(Motor(ball)._numberOfBounces, 0);
  EXPECT_EQ(Stats().currentNumberOfBallsLeft(), 3) << "the level state hears one stop";
  Motor(ball).LastBallHandler();
  EXPECT_EQ(Stats().currentNumberOfBallsLeft(), 3);
}

TEST_F(BallMotorTest, AGiverOrATakerInTheSameContactCountsBeforeTheBudgetIsJudged) {
  struct Case {
    const char* what;
    int armAfterContacts, add, remove;
    int budget;
    bool flying;
    float scaleFactor;  // of the armed contact: the contact's halving and the giver's or taker's
  };
  const float grow = 1.35f * 1.35f * 1.35f;
  for (const Case& k : {Case{"giver of 3 as the fourth contact", 3, 3, 0, 3, true, grow / 2},
                        Case{"taker of 3 at a budget of 2", 2, 0, 3, -2, false, 1.0f / 16}}) {
    LoadLevel();
    walls.clear();
    Frames(1);
    Pen({-100, 0}, 6);
    pd::SceneObject& ball = Launch({-100, 0}, {10, 0});
    for (int frame = 0; frame < 300 && WallContacts() < k.armAfterContacts; ++frame) Frames(1);
    ASSERT_EQ(WallContacts(), k.armAfterContacts) << k.what;
    walls[0]->add = walls[1]->add = k.add;
    walls[0]->remove = walls[1]->remove = k.remove;
    const float before = Scale(ball);
    for (int frame = 0; frame < 300 && WallContacts() == k.armAfterContacts; ++frame) Frames(1);
    EXPECT_EQ(Motor(ball)._numberOfBounces, k.budget) << k.what;
    EXPECT_EQ(Flying(ball), k.flying) << k.what;
    EXPECT_NEAR(Scale(ball), before * k.scaleFactor, 1e-5f) << k.what;
  }
}

TEST_F(BallMotorTest, GrowingAndShrinkingChangeTheBudgetAndTheScaleOncePerUnit) {
  pd::SceneObject& ball = Launch({-300, 0}, {0, 0});
  BallMotor& motor = Motor(ball);
  Frames(1);
  struct Case {
    const char* what;
    void (*apply)(BallMotor&);
    float divider;
    int budgetChange;
    float scaleFactor;
  };
  const Case cases[] = {
      {"give 3", [](BallMotor& m) { m.AddBallBounces(3); }, 2, 3, 1.35f * 1.35f * 1.35f},
      {"take 2", [](BallMotor& m) { m.RemoveBallBounce(2); }, 2, -2, 0.25f},
      {"take 2 with divider 1", [](BallMotor& m) { m.RemoveBallBounce(2); }, 1, -2, 1},
      {"give 0", [](BallMotor& m) { m.AddBallBounces(0); }, 2, 0, 1},
      {"take -1", [](BallMotor& m) { m.RemoveBallBounce(-1); }, 2, 1, 1},
      {"take one, nothing else", [](BallMotor& m) { m.RemoveBallBounce(); }, 2, -1, 1},
  };
  for (const Case& k : cases) {
    ball.GetTransform().SetLocalScale({1, 1, 1});
    motor._ballDivider = k.divider;
    const int budget = motor._numberOfBounces;
    k.apply(motor);
    EXPECT_EQ(motor._numberOfBounces, budget + k.budgetChange) << k.what;
    EXPECT_NEAR(Scale(ball), k.scaleFactor, 1e-5f) << k.what;
    EXPECT_NEAR(ball.GetTransform().LocalScale().z, k.scaleFactor, 1e-5f) << k.what;
  }
}

TEST_F(BallMotorTest, TheTrailWidensOnlyOnceTheBallStoppedToAWidthInItsRange) {
  struct Case {
    int index;
    float lo, hi;
  };
  for (const Case& k : {Case{1, 25, 35}, Case{2, 12.5f, 30}, Case{9, -5, 25.0f / 9}}) {
    pd::SceneObject& ball = Launch({-300.0f - 10.0f * static_cast<float>(k.index), 0}, {0, -1});
    Motor(ball).widenTheTrail(k.index);
    Frames(30);
    EXPECT_EQ(TrailWidth(ball), 1.0f) << "still flying, index " << k.index;
    ball.GetComponent<pd::Rigidbody2D>()->SetSimulated(false);
    Frames(30);  // half a second in: on its way
    const float halfway = TrailWidth(ball);
    Frames(100);  // past two seconds: done
    const float width = TrailWidth(ball);
    EXPECT_GE(width, k.lo) << "index " << k.index;
    EXPECT_LE(width, k.hi) << "index " << k.index;
    EXPECT_NEAR(halfway, 1.0f + (width - 1.0f) * 0.5f, std::abs(width - 1.0f) * 0.05f + 1e-4f) << "index " << k.index;
    Frames(10);
    EXPECT_EQ(TrailWidth(ball), width) << "the routine ended; the width stays";
  }
}

}  // namespace
}  // namespace shot_test
