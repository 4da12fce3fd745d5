// The "Long aim line" option: off by default; while on, the aim draws the predicted path on to
// the ball's first contact with a ring of the ball's size there, and the short dots stop there.
#include <gtest/gtest.h>

#include <string>

#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/SpriteRenderer.h"
#include "shot/LongAimLine.h"
#include "shot/ShotTestWorld.h"

namespace shot_test {
namespace {

using pd::Vec2;
using pindrelle::BallContorller;

class LongAimLineTest : public ShotTestWorld {
 protected:
  /// A ceiling whose underside is at y = -0.5, over the aim point.
  void Ceiling() {
    pd::SceneObject& ceiling = pd::CreateObject("Ceiling");
    ceiling.GetTransform().SetPosition({0, 0, 0});
    ceiling.AddComponent<pd::BoxCollider2D>().size = {20, 1};
    // A trigger on the way reports overlaps, never contacts: the ball flies through it.
    pd::SceneObject& trigger = pd::CreateObject("Trigger");
    trigger.GetTransform().SetPosition({0, -4, 0});
    pd::BoxCollider2D& box = trigger.AddComponent<pd::BoxCollider2D>();
    box.size = {4, 1};
    box.isTrigger = true;
  }
  int ShownLineDots() {
    int shown = 0;
    for (int i = 0; i < pindrelle::LongAimLine::kDots; ++i)
      shown += At("LongAimDot" + std::to_string(i)).ActiveSelf() ? 1 : 0;
    return shown;
  }
  /// Aims straight up from the aim point at full drag (15.6 m/s) and holds.
  void AimUp() {
    Touch(kAimPoint);
    DragTo({kAimPoint.x, kAimPoint.y - 10.0f}, 12);
  }
};

TEST_F(LongAimLineTest, OffByDefaultTheAimShowsOnlyTheSixteenDots) {
  Ceiling();
  WaitForAiming();
  EXPECT_FALSE(pindrelle::LongAimLineOn());
  AimUp();
  EXPECT_EQ(ShownLineDots(), 0);
  EXPECT_FALSE(At("AimContactRing").ActiveSelf());
  for (const auto& dot : BallContorller::pointsOfTrajectory) EXPECT_TRUE(dot->ActiveSelf());
}

TEST_F(LongAimLineTest, OnTheLineEndsWhereTheBallFirstTouchesWithARingOfItsSize) {
  Ceiling();
  pd::Prefs::SetInt("LongAimLine", 1);
  WaitForAiming();
  AimUp();
  // The ball (radius 0.5) first touches the ceiling's underside (y = -0.5) with its centre at -1.
  const pd::SceneObject& ring = At("AimContactRing");
  ASSERT_TRUE(ring.ActiveSelf());
  EXPECT_NEAR(ring.GetTransform().Position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(ring.GetTransform().Position().y, -1.0f, 0.02f);
  const pd::SpriteRenderer& look = *ring.GetComponent<pd::SpriteRenderer>();
  EXPECT_EQ(look.shape, pd::SpriteShape::Ring);
  EXPECT_NEAR(look.size.x, 1.0f, 1e-4f) << "the ball's own width";
  // The line's dots run up from the launch point to the ring, never past it.
  const int shown = ShownLineDots();
  ASSERT_GT(shown, 5);
  float last = kAimPoint.y;
  for (int i = 0; i < shown; ++i) {
    const float y = At("LongAimDot" + std::to_string(i)).GetTransform().Position().y;
    EXPECT_GT(y, last) << "dot " << i;
    EXPECT_LE(y, -1.0f + 1e-3f) << "dot " << i;
    last = y;
  }
  EXPECT_GT(last, -1.0f - pindrelle::LongAimLine::kDotSpacing - 1e-3f) << "the line reaches the ring";
  // The short dots past the contact are hidden; those before it stay.
  for (const auto& dot : BallContorller::pointsOfTrajectory)
    EXPECT_EQ(dot->ActiveSelf(), dot->GetTransform().Position().y <= -1.0f) << dot->Name();
  // It only draws: the ball leaves as it would without the line, and the line goes with the aim.
  Release();
  Frames(3);
  ASSERT_EQ(Balls().size(), 1u);
  const Vec2 velocity = Balls()[0]->GetComponent<pd::Rigidbody2D>()->Velocity();
  EXPECT_NEAR(velocity.x, 0.0f, 2e-3f);
  EXPECT_NEAR(velocity.y, 15.6f, 2e-3f) << "the launch speed the dots show";
  EXPECT_EQ(ShownLineDots(), 0);
  EXPECT_FALSE(ring.ActiveSelf());
}

TEST_F(LongAimLineTest, WithNothingInReachTheLineShowsNoRing) {
  pd::Prefs::SetInt("LongAimLine", 1);
  WaitForAiming();
  Touch(kAimPoint);
  DragTo({kAimPoint.x, kAimPoint.y - 3.0f}, 12);  // 4.68 m/s up: falls back long before anything
  EXPECT_FALSE(At("AimContactRing").ActiveSelf());
  EXPECT_GT(ShownLineDots(), 16) << "the line runs on past where the short dots end";
}

}  // namespace
}  // namespace shot_test
