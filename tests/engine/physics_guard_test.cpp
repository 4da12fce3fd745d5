// A value the physics world cannot hold takes that one body or collider out of the
// simulation with a warning; the frames go on and the rest of the world keeps moving.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/physics_components/PhysicsSystem.h"
#include "platform/Physics2D.h"
#include "platform/World.h"
#include "support/RecordedEvents.h"
#include "support/TestWorld.h"

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

class PhysicsGuardTest : public test_support::TestWorld {
 protected:
  PhysicsGuardTest() : TestWorld({.physics = true, .events = true}) {}
  void SetUp() override {
    TestWorld::SetUp();
    LoadScene("Empty");
  }
  void RegisterTypes() override { pd::engine::RegisterPhysicsTypes(); }

  pd::SceneObject& Ball(const std::string& name, pd::Vec3 at) {
    pd::SceneObject& o = pd::CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<pd::Rigidbody2D>();
    o.AddComponent<pd::CircleCollider2D>().radius = 0.25f;
    return o;
  }
  static bool Warned(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
};

TEST_F(PhysicsGuardTest, ABodyMovedToANonFinitePlaceLeavesTheSimulationAndTheOthersFall) {
  pd::SceneObject& lost = Ball("Lost", {0, 5, 0});
  pd::SceneObject& other = Ball("Other", {3, 5, 0});
  Frames(1);
  test_support::DrainLogLines();
  lost.GetTransform().SetPosition({kInfinity, 0, 0});
  ASSERT_NO_THROW(Frames(30));
  EXPECT_TRUE(Warned(test_support::DrainLogLines(), "the body of 'Lost' is taken out of the simulation"));
  EXPECT_LT(other.GetTransform().Position().y, 4.5f);  // the rest of the world still steps
  ASSERT_NO_THROW(Frames(5));
  EXPECT_FALSE(Warned(test_support::DrainLogLines(), "taken out"));  // warned once

  // Put back in a place it can hold, it falls again from there, at rest at first.
  lost.GetTransform().SetPosition({-3, 5, 0});
  Frames(3);  // past the next physics step
  EXPECT_TRUE(Warned(test_support::DrainLogLines(), "the body of 'Lost' is back in the simulation"));
  Frames(30);
  const pd::Vec3 fallen = lost.GetTransform().Position();
  EXPECT_FLOAT_EQ(fallen.x, -3.0f);
  EXPECT_LT(fallen.y, 4.5f);
}

TEST_F(PhysicsGuardTest, ABodyWithAValueTheWorldRefusesComesBackWhenTheValueIsMended) {
  pd::SceneObject& ball = Ball("Ball", {0, 5, 0});
  Frames(1);
  test_support::DrainLogLines();
  auto& body = *ball.GetComponent<pd::Rigidbody2D>();
  body.mass = 0.0f;  // straight into the field, past the setter's check
  Frames(10);
  EXPECT_TRUE(Warned(test_support::DrainLogLines(), "the body of 'Ball' is taken out of the simulation"));
  const float stopped = ball.GetTransform().Position().y;
  Frames(10);
  EXPECT_EQ(ball.GetTransform().Position().y, stopped) << "out of the simulation, it stays put";
  EXPECT_TRUE(test_support::DrainLogLines().empty()) << "an unchanged body is not tried again";
  body.mass = 2.0f;
  Frames(10);
  EXPECT_TRUE(Warned(test_support::DrainLogLines(), "back in the simulation"));
  EXPECT_LT(ball.GetTransform().Position().y, stopped);
}

TEST_F(PhysicsGuardTest, APolygonScaledToNothingLeavesTheWorldAndComesBackWithItsSize) {
  pd::SceneObject& wall = pd::CreateObject("Wall");
  wall.SetActive(false);  // it joins the world with its outline
  wall.AddComponent<pd::PolygonCollider2D>().points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  wall.SetActive(true);
  Frames(1);
  EXPECT_TRUE(test_support::DrainLogLines().empty());
  wall.GetTransform().SetLocalScale({0, 0, 1});
  ASSERT_NO_THROW(Frames(3));
  EXPECT_TRUE(Warned(test_support::DrainLogLines(), "the collider of 'Wall' is taken out of the world"));
  // Grown back, it stops a falling ball again.
  wall.GetTransform().SetLocalScale({1, 1, 1});
  pd::SceneObject& ball = Ball("Ball", {0, 3, 0});
  Frames(120);
  EXPECT_TRUE(Warned(test_support::DrainLogLines(), "the collider of 'Wall' is back in the world"));
  EXPECT_GT(ball.GetTransform().Position().y, 1.0f);
}

}  // namespace
