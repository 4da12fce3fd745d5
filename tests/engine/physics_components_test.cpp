// The physics components in a world: contacts reach both objects' behaviours after the step,
// code-moved and rescaled objects reach the world before the next one, triggers never count.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "platform/Behaviour.h"
#include "platform/Layers.h"
#include "platform/Physics2D.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

class ContactCounter : public pd::BehaviourOf<ContactCounter> {
 public:
  static constexpr const char* kTypeName = "ContactCounter";
  int contacts = 0, triggers = 0;
  std::string lastOther;
  double lastContactFrameTime = -1;
  void OnContactBegin(const pd::Contact2D& c) override {
    ++contacts;
    lastOther = c.other->Name();
  }
  void OnTriggerBegin(pd::Collider2D&) override { ++triggers; }
};

class PhysicsComponentsTest : public test_support::TestWorld {
 protected:
  PhysicsComponentsTest() : TestWorld({.physics = true}) {}

  void SetUp() override {
    TestWorld::SetUp();
    LoadScene("Empty");
  }
  void RegisterTypes() override {
    pd::engine::RegisterPhysicsTypes();
    pd::RegisterType(pd::TypeOf<ContactCounter>());
  }
  pd::SceneObject& Ball(pd::Vec3 at, float radius) {
    pd::SceneObject& o = pd::CreateObject("Ball");
    o.GetTransform().SetPosition(at);
    o.AddComponent<pd::Rigidbody2D>();
    o.AddComponent<pd::CircleCollider2D>().radius = radius;
    o.AddComponent<ContactCounter>();
    return o;
  }
  pd::SceneObject& Floor() {
    pd::SceneObject& o = pd::CreateObject("Floor");
    o.GetTransform().SetPosition({0, -1, 0});
    o.AddComponent<pd::BoxCollider2D>().size = {20, 1};
    o.AddComponent<ContactCounter>();
    return o;
  }
};

TEST_F(PhysicsComponentsTest, AContactIsReportedOncePerBeginToBothObjects) {
  pd::SceneObject& ball = Ball({0, 1, 0}, 0.25f);
  pd::SceneObject& floor = Floor();
  Frames(90);
  EXPECT_EQ(ball.GetComponent<ContactCounter>()->contacts, 1);
  EXPECT_EQ(floor.GetComponent<ContactCounter>()->contacts, 1);
  EXPECT_EQ(ball.GetComponent<ContactCounter>()->lastOther, "Floor");
  EXPECT_NEAR(ball.GetTransform().Position().y, -0.25f, 0.05f);  // resting on the floor's top
}

TEST_F(PhysicsComponentsTest, ATriggerNeverCountsAsAContactAndDoesNotSlowTheBall) {
  pd::SceneObject& ball = Ball({0, 1, 0}, 0.25f);
  ball.GetComponent<pd::Rigidbody2D>()->gravityScale = 0;
  ball.GetComponent<pd::Rigidbody2D>()->SetVelocity({5, 0});
  pd::SceneObject& zone = pd::CreateObject("Zone");
  zone.GetTransform().SetPosition({1, 1, 0});
  auto& box = zone.AddComponent<pd::BoxCollider2D>();
  box.isTrigger = true;
  zone.AddComponent<ContactCounter>();
  Frames(30);
  EXPECT_EQ(ball.GetComponent<ContactCounter>()->contacts, 0);
  EXPECT_EQ(ball.GetComponent<ContactCounter>()->triggers, 1);
  EXPECT_EQ(zone.GetComponent<ContactCounter>()->triggers, 1);
  EXPECT_NEAR(ball.GetComponent<pd::Rigidbody2D>()->Velocity().x, 5.0f, 1e-4f);
}

TEST_F(PhysicsComponentsTest, ARescaledBallHasItsNewRadiusBeforeTheNextStep) {
  pd::SceneObject& ball = Ball({0, 0, 0}, 0.5f);
  ball.GetComponent<pd::Rigidbody2D>()->gravityScale = 0;
  Frames(1);
  const uint32_t all = pd::Layers::kAll;
  EXPECT_TRUE(pd::Physics2D::Raycast({0.4f, 0}, {0, 0}, 1, all));
  ball.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_FALSE(pd::Physics2D::Raycast({0.4f, 0}, {0, 0}, 1, all)) << "the ray sees the old radius";
  const auto [lo, hi] = ball.GetComponent<pd::CircleCollider2D>()->Bounds();
  EXPECT_NEAR(hi.x - lo.x, 0.5f, 1e-5f);
}

TEST_F(PhysicsComponentsTest, ABodyWithSimulationOffStaysPutAndReportsNothing) {
  pd::SceneObject& ball = Ball({0, 1, 0}, 0.25f);
  Floor();
  ball.GetComponent<pd::Rigidbody2D>()->SetSimulated(false);
  Frames(60);
  EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 1.0f);
  EXPECT_EQ(ball.GetComponent<ContactCounter>()->contacts, 0);
  EXPECT_FALSE(pd::Physics2D::Raycast({0, 1}, {0, 0}, 1, pd::Layers::kAll));
}

TEST_F(PhysicsComponentsTest, ACodeMovedStaticColliderIsWhereTheObjectIs) {
  pd::SceneObject& zone = pd::CreateObject("Zone");
  zone.AddComponent<pd::BoxCollider2D>().isTrigger = true;
  Frames(1);
  zone.GetTransform().SetPosition({100, 100, 0});
  EXPECT_FALSE(pd::Physics2D::Raycast({0, 0}, {0, 0}, 1, pd::Layers::kAll));
  EXPECT_TRUE(pd::Physics2D::Raycast({100, 100}, {0, 0}, 1, pd::Layers::kAll));
}

TEST_F(PhysicsComponentsTest, ASharedMaterialsBouncinessReachesEveryColliderUsingIt) {
  auto material = pd::PhysicsMaterial2D::Named("TestBall");
  material->SetBounciness(0.0f);
  pd::SceneObject& ball = Ball({0, 2, 0}, 0.25f);
  ball.GetComponent<pd::CircleCollider2D>()->material = material;
  Floor();
  material->SetBounciness(1.0f);
  float highest = -10;
  bool touched = false;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    if (ball.GetComponent<ContactCounter>()->contacts > 0) touched = true;
    if (touched) highest = std::max(highest, ball.GetTransform().Position().y);
  }
  EXPECT_GT(highest, 1.5f) << "a ball on a bounciness-1 material comes back up";
}

}  // namespace
