// The physics components in a world: contacts reach both objects' behaviours after the step,
// code-moved and rescaled objects reach the world before the next one, triggers never count.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "platform/Behaviour.h"
#include "platform/FieldCodecs.h"
#include "platform/Layers.h"
#include "platform/Physics2D.h"
#include "platform/World.h"
#include "support/RecordedEvents.h"
#include "support/TestWorld.h"

namespace {

// It counts what its own object is told. Put on both partners of a contact, it shows whether each
// side heard of it and how often.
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

/// Fields written by name here hold no references.
struct NoPaths final : pd::FieldContext {
  pd::SceneObject* ResolveObject(const pd::Json&) const override { return nullptr; }
  pd::Json DescribeObject(const pd::SceneObject*) const override { return nullptr; }
};

/// Takes the other collider out of the world when touched.
class OtherDisabler : public pd::BehaviourOf<OtherDisabler> {
 public:
  static constexpr const char* kTypeName = "OtherDisabler";
  int contacts = 0;
  void OnContactBegin(const pd::Contact2D& c) override {
    ++contacts;
    // The collider is switched off from inside the hook, while the reports of the same step are
    // still being handed out.
    c.otherCollider->SetEnabled(false);
  }
};

// Tests build objects in code, run frames and then ask either the counters or the world. A raycast
// with a zero direction serves as a point test: it hits when the point lies inside a collider.
class PhysicsComponentsTest : public test_support::TestWorld {
 protected:
  PhysicsComponentsTest() : TestWorld({.physics = true, .events = true}) {}

  void SetUp() override {
    TestWorld::SetUp();
    LoadScene("Empty");
  }
  void RegisterTypes() override {
    pd::engine::RegisterPhysicsTypes();
    pd::RegisterType(pd::TypeOf<ContactCounter>());
    pd::RegisterType(pd::TypeOf<OtherDisabler>());
  }
  pd::SceneObject& Ball(pd::Vec3 at, float radius) {
    pd::SceneObject& o = pd::CreateObject("Ball");
    // The place is set before the body and the collider are added, so they start out there and not
    // at the origin.
    o.GetTransform().SetPosition(at);
    o.AddComponent<pd::Rigidbody2D>();
    o.AddComponent<pd::CircleCollider2D>().radius = radius;
    o.AddComponent<ContactCounter>();
    return o;
  }
  /// A box that stood still for a few frames, on its own or on a kinematic body.
  pd::BoxCollider2D& QuietBox(bool onBody, pd::Vec2 size) {
    pd::SceneObject& o = pd::CreateObject("Crate");
    // A kinematic body is not pulled by gravity, so the box rests at the origin in both variants.
    if (onBody) o.AddComponent<pd::Rigidbody2D>().bodyType = pd::BodyType::Kinematic;
    auto& box = o.AddComponent<pd::BoxCollider2D>();
    box.size = size;
    // These frames pass without a change, so whatever the test writes afterwards meets a collider
    // that has been standing still.
    Frames(5);
    return box;
  }
  pd::SceneObject& Floor() {
    pd::SceneObject& o = pd::CreateObject("Floor");
    // The box is 1 high around y = -1, so its top is at -0.5. A ball of radius 0.25 comes to rest
    // at y = -0.25.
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
  // The count is of beginnings, not of frames in contact: the ball rests on the floor for the
  // remaining frames and the number stays at 1.
  EXPECT_EQ(ball.GetComponent<ContactCounter>()->contacts, 1);
  EXPECT_EQ(floor.GetComponent<ContactCounter>()->contacts, 1);
  EXPECT_EQ(ball.GetComponent<ContactCounter>()->lastOther, "Floor");
  EXPECT_NEAR(ball.GetTransform().Position().y, -0.25f, 0.05f);  // resting on the floor's top
}

TEST_F(PhysicsComponentsTest, ATriggerNeverCountsAsAContactAndDoesNotSlowTheBall) {
  pd::SceneObject& ball = Ball({0, 1, 0}, 0.25f);
  // Without gravity and drag the speed can change only through a push, so 5 at the end shows that
  // the trigger gave none.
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
  // The radius shrinks from 0.5 to 0.25, so the point at 0.4 moves from inside to outside. No
  // frame runs before the next query, which therefore has to pick up the new scale itself.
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
  // The floor lies well below this point, so only the ball could be hit: with simulation off,
  // queries do not find it either.
  EXPECT_FALSE(pd::Physics2D::Raycast({0, 1}, {0, 0}, 1, pd::Layers::kAll));
}

TEST_F(PhysicsComponentsTest, AColliderAHookTakesOutOfTheWorldGetsNoMoreOfThatStepsReports) {
  pd::SceneObject& ball = Ball({0, 1, 0}, 0.25f);
  pd::SceneObject& floor = Floor();
  ball.AddComponent<OtherDisabler>();
  floor.AddComponent<OtherDisabler>();
  Frames(90);
  // Which side hears first is left open, so the test adds both counts. One hook runs, switches off
  // the other collider, and the other side's report is dropped.
  EXPECT_EQ(ball.GetComponent<OtherDisabler>()->contacts + floor.GetComponent<OtherDisabler>()->contacts, 1)
      << "the first to hear of the contact took the other out before it heard";
  // ContactCounter must also hear only one report in total, since it sits on the same two objects.
  EXPECT_EQ(ball.GetComponent<ContactCounter>()->contacts + floor.GetComponent<ContactCounter>()->contacts, 1);
}

TEST_F(PhysicsComponentsTest, ACodeMovedStaticColliderIsWhereTheObjectIs) {
  pd::SceneObject& zone = pd::CreateObject("Zone");
  zone.AddComponent<pd::BoxCollider2D>().isTrigger = true;
  Frames(1);
  // No frame follows the move, so the queries must bring the static collider up to date
  // themselves. The second one also shows that a raycast finds triggers.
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
  // The collider already holds the material when the value goes from 0 to 1, so this works only if
  // the material is shared and not copied.
  material->SetBounciness(1.0f);
  // The start value is below any height the ball reaches, so the first height after the touch
  // replaces it.
  float highest = -10;
  bool touched = false;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    if (ball.GetComponent<ContactCounter>()->contacts > 0) touched = true;
    // The ball starts at y = 2, above the 1.5 asked for, so heights count only after it has
    // touched the floor.
    if (touched) highest = std::max(highest, ball.GetTransform().Position().y);
  }
  EXPECT_GT(highest, 1.5f) << "a ball on a bounciness-1 material comes back up";
}

TEST_F(PhysicsComponentsTest, AStaticColliderFollowsAParentMovedOrRotatedByCode) {
  pd::SceneObject& parent = pd::CreateObject("Holder");
  pd::SceneObject& child = pd::CreateObject("Zone");
  child.SetParent(&parent);
  child.GetTransform().SetLocalPosition({2, 0, 0});
  child.AddComponent<pd::BoxCollider2D>().size = {0.5f, 0.5f};
  Frames(1);
  const uint32_t all = pd::Layers::kAll;
  ASSERT_TRUE(pd::Physics2D::Raycast({2, 0}, {0, 0}, 1, all));
  parent.GetTransform().SetPosition({10, 5, 0});  // only the parent's transform changes
  EXPECT_FALSE(pd::Physics2D::Raycast({2, 0}, {0, 0}, 1, all));
  // The child keeps its local place (2, 0), so it stands at (10 + 2, 5). Turned by 90 degrees with
  // the parent, the offset becomes (0, 2) and the child goes to (10, 7).
  EXPECT_TRUE(pd::Physics2D::Raycast({12, 5}, {0, 0}, 1, all));
  parent.GetTransform().SetRotation(90);
  EXPECT_TRUE(pd::Physics2D::Raycast({10, 7}, {0, 0}, 1, all)) << "the child turned with its parent";
  pd::SceneObject& other = pd::CreateObject("Other");
  other.GetTransform().SetPosition({-20, 0, 0});
  child.SetParent(&other);  // local values kept: a new parent moves it
  // The local offset of 2 now starts from the new parent at -20, which gives -18.
  EXPECT_TRUE(pd::Physics2D::Raycast({-18, 0}, {0, 0}, 1, all));
}

TEST_F(PhysicsComponentsTest, AColliderFieldWrittenByCodeReachesTheWorldBeforeTheNextQuery) {
  const uint32_t all = pd::Layers::kAll;
  struct Case {
    const char* what;
    std::function<void(pd::SceneObject&)> change;
    // One point must be inside the collider after the change and the other outside.
    pd::Vec2 hitAfter, missAfter;
  };
  // The circle starts with radius 0.5 at the origin. For the larger radius, 1.5 was outside before
  // and must now hit; for the smaller one, 0.3 was inside and must now miss. The parent's scale of
  // 4 makes the radius 0.5 * 4 = 2, so it shares the points of the first case.
  const Case cases[] = {
      {"a larger circle radius", [](pd::SceneObject& o) { o.GetComponent<pd::CircleCollider2D>()->radius = 2; },
       {1.5f, 0}, {2.5f, 0}},
      {"a smaller circle radius",
       [](pd::SceneObject& o) { o.GetComponent<pd::CircleCollider2D>()->radius = 0.1f; }, {0.05f, 0}, {0.3f, 0}},
      {"an offset", [](pd::SceneObject& o) { o.GetComponent<pd::CircleCollider2D>()->offset = {3, 0}; },
       {3, 0}, {0, 0}},
      {"a parent's scale",
       [](pd::SceneObject& o) {
         pd::SceneObject& holder = pd::CreateObject("Holder");
         o.SetParent(&holder);
         holder.GetTransform().SetLocalScale({4, 4, 1});
       },
       {1.5f, 0}, {2.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pd::SceneObject& o = pd::CreateObject("Round");
    o.AddComponent<pd::CircleCollider2D>().radius = 0.5f;
    Frames(1);
    c.change(o);
    EXPECT_TRUE(pd::Physics2D::Raycast(c.hitAfter, {0, 0}, 1, all));
    EXPECT_FALSE(pd::Physics2D::Raycast(c.missAfter, {0, 0}, 1, all));
    // In the parent case the holder is destroyed, which takes the circle along. The frame after it
    // completes the removal; a circle left at the origin could answer the next case's queries.
    pd::Destroy(o.Parent() ? *o.Parent() : o);
    Frames(1);
  }
}

TEST_F(PhysicsComponentsTest, ABodyAddedUnderAStaticColliderCarriesItAndLeavesItWhenDisabled) {
  pd::SceneObject& crate = pd::CreateObject("Crate");
  crate.GetTransform().SetPosition({0, 5, 0});
  crate.AddComponent<pd::BoxCollider2D>().size = {1, 1};
  Frames(1);
  // The box has been static for a frame before it gets a body, so its collider must change over
  // from standing alone to belonging to that body.
  auto& body = crate.AddComponent<pd::Rigidbody2D>();
  Frames(30);
  const float fallen = crate.GetTransform().Position().y;
  EXPECT_LT(fallen, 4.0f) << "the collider moved onto the new body, which falls";
  EXPECT_TRUE(pd::Physics2D::Raycast({0, fallen}, {0, 0}, 1, pd::Layers::kAll));
  // With the body off, the box must neither fall on nor vanish: it keeps its exact height and is
  // still found there.
  body.SetEnabled(false);
  Frames(30);
  EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, fallen) << "without its body it is static again";
  EXPECT_TRUE(pd::Physics2D::Raycast({0, fallen}, {0, 0}, 1, pd::Layers::kAll));
}

// A collider that stood still for a while is checked by a quick test each step: every field it
// was built from must still reach the world when code writes it, on its own or on a body.
TEST_F(PhysicsComponentsTest, AQuietCollidersChangedFieldReachesTheWorld) {
  const auto bouncy = std::make_shared<pd::PhysicsMaterial2D>("Bouncy", 0.9f);
  struct Case {
    const char* what;
    std::function<void(pd::SceneObject&, pd::BoxCollider2D&)> change;
    // The check looks at the definition the physics world holds, not at the component, so it fails
    // if the change stopped halfway.
    std::function<void(const pd::engine::ColliderDef&)> check;
  };
  const Case cases[] = {
      {"a size",
       [](pd::SceneObject&, pd::BoxCollider2D& b) {
         b.size = {3, 2};
       },
       [](const pd::engine::ColliderDef& d) {
         EXPECT_EQ(std::get<pd::engine::BoxShape>(d.shape).size, (pd::Vec2{3, 2}));
       }},
      {"an offset",
       [](pd::SceneObject&, pd::BoxCollider2D& b) {
         b.offset = {0.25f, 0};
       },
       [](const pd::engine::ColliderDef& d) {
         EXPECT_EQ(std::get<pd::engine::BoxShape>(d.shape).center, (pd::Vec2{0.25f, 0}));
       }},
      {"a trigger flag", [](pd::SceneObject&, pd::BoxCollider2D& b) { b.isTrigger = true; },
       [](const pd::engine::ColliderDef& d) { EXPECT_TRUE(d.isTrigger); }},
      {"a layer", [](pd::SceneObject& o, pd::BoxCollider2D&) { o.SetLayer(3); },
       [](const pd::engine::ColliderDef& d) { EXPECT_EQ(d.layer, 3); }},
      {"a material", [&](pd::SceneObject&, pd::BoxCollider2D& b) { b.material = bouncy; },
       [](const pd::engine::ColliderDef& d) {
         ASSERT_TRUE(d.material);
         EXPECT_FLOAT_EQ(d.material->bounciness, 0.9f);
       }},
  };
  for (const bool onBody : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (onBody ? " on a rigid body" : " on its own"));
      // The box covers the origin after each of these changes. With the offset of 0.25, for
      // instance, it reaches from -0.25 to 0.75. One ray at the origin therefore finds it in all
      // cases.
      auto& box = QuietBox(onBody, {1, 1});
      pd::SceneObject& o = box.Object();
      c.change(o, box);
      // The next line asks the inner physics world directly, to get the collider's id. The changes
      // have to be handed over first by this call.
      physics->Sync();
      const auto hit = physics->Physics().RayCast({0, 0}, {0, 0}, 1, pd::Layers::kAll);
      ASSERT_TRUE(hit);
      c.check(physics->Physics().GetCollider(hit->collider));
      pd::Destroy(o);
      Frames(1);
    }
  }
}

// The same for what a quiet collider's object gives it, and for a field written by name (as
// scene files and the automation protocol write them): the world must see each change.
TEST_F(PhysicsComponentsTest, AQuietCollidersObjectChangedOrFieldWrittenByNameReachesTheWorld) {
  struct Case {
    const char* what;
    std::function<void(pd::SceneObject&, pd::BoxCollider2D&)> change;
    pd::Vec2 hitAfter, missAfter;
  };
  // The box is 3 by 1 around the origin, so it reaches 1.5 to the sides and 0.5 up. Scaled by 4 it
  // reaches 6 and 2: the point (0, 1.5) is now inside and 6.5 still outside. A size of 4 by 4
  // reaches 2 each way.
  const Case cases[] = {
      {"moved by code", [](pd::SceneObject& o, pd::BoxCollider2D&) { o.GetTransform().SetPosition({5, 0, 0}); },
       {5, 0}, {0, 0}},
      {"turned by code", [](pd::SceneObject& o, pd::BoxCollider2D&) { o.GetTransform().SetRotation(90); },
       {0, 1.5f}, {1.5f, 0}},
      {"rescaled by code",
       [](pd::SceneObject& o, pd::BoxCollider2D&) { o.GetTransform().SetLocalScale({4, 4, 1}); }, {0, 1.5f},
       {6.5f, 0}},
      {"its size written by name",
       [](pd::SceneObject&, pd::BoxCollider2D& b) { b.Type().FindField("size")->set(b, pd::Json{4, 4}, NoPaths{}); },
       {0, 1.5f}, {2.5f, 0}},
      {"its offset written by name",
       [](pd::SceneObject&, pd::BoxCollider2D& b) { b.Type().FindField("offset")->set(b, pd::Json{3, 0}, NoPaths{}); },
       {3, 0}, {0, 0}},
      {"put under a parent elsewhere",
       [](pd::SceneObject& o, pd::BoxCollider2D&) {
         pd::SceneObject& holder = pd::CreateObject("Holder");
         holder.GetTransform().SetPosition({-20, 0, 0});
         o.SetParent(&holder);  // local values kept: it moves with its new parent
       },
       {-20, 0}, {0, 0}},
  };
  for (const bool onBody : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (onBody ? " on a rigid body" : " on its own"));
      auto& box = QuietBox(onBody, {3, 1});
      pd::SceneObject& o = box.Object();
      c.change(o, box);
      // No frame runs between the change and the query, on a body or without one.
      EXPECT_TRUE(pd::Physics2D::Raycast(c.hitAfter, {0, 0}, 1, pd::Layers::kAll));
      EXPECT_FALSE(pd::Physics2D::Raycast(c.missAfter, {0, 0}, 1, pd::Layers::kAll));
      pd::Destroy(o.Parent() ? *o.Parent() : o);
      Frames(1);
    }
  }
}

TEST_F(PhysicsComponentsTest, AQuietPolygonsNewPointsAndNewPlaceReachTheWorld) {
  pd::SceneObject& o = pd::CreateObject("Kite");
  auto& polygon = o.AddComponent<pd::PolygonCollider2D>();
  polygon.points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  Frames(5);
  // The new outline has the same number of points and the same size, just 3 further right, so
  // comparing the count alone would miss the change.
  polygon.points = {{2, -1}, {4, -1}, {4, 1}, {2, 1}};
  EXPECT_TRUE(pd::Physics2D::Raycast({3, 0}, {0, 0}, 1, pd::Layers::kAll));
  EXPECT_FALSE(pd::Physics2D::Raycast({0, 0}, {0, 0}, 1, pd::Layers::kAll));
  Frames(5);
  // The new points arrive as JSON through the field's setter, the way a loaded file would bring
  // them, and must be noticed just like a direct assignment.
  polygon.Type().FindField("points")->set(polygon, pd::Json::parse("[[-4, -1], [-2, -1], [-2, 1], [-4, 1]]"), NoPaths{});
  EXPECT_TRUE(pd::Physics2D::Raycast({-3, 0}, {0, 0}, 1, pd::Layers::kAll)) << "written by name";
  Frames(5);
  o.GetTransform().SetPosition({0, 10, 0});
  EXPECT_TRUE(pd::Physics2D::Raycast({-3, 10}, {0, 0}, 1, pd::Layers::kAll)) << "its object moved";
  EXPECT_FALSE(pd::Physics2D::Raycast({-3, 0}, {0, 0}, 1, pd::Layers::kAll));
}

// A collider under a parent stays in step with the parent's later moves, however long it was quiet.
TEST_F(PhysicsComponentsTest, AQuietChildColliderFollowsItsParentsLaterMoves) {
  pd::SceneObject& holder = pd::CreateObject("Holder");
  pd::SceneObject& child = pd::CreateObject("Child");
  child.AddComponent<pd::CircleCollider2D>().radius = 0.5f;
  // The collider is added while the child is still a root, so it also has to learn of the parent
  // it gets later.
  child.SetParent(&holder);
  Frames(10);
  holder.GetTransform().SetPosition({8, 0, 0});
  Frames(1);
  EXPECT_TRUE(pd::Physics2D::Raycast({8, 0}, {0, 0}, 1, pd::Layers::kAll));
  child.SetParent(nullptr, true);  // a root again, where it stood
  Frames(10);
  // The holder still stands at x = 8. Now that the child is a root, this place must be taken as it
  // is, without the old parent's offset.
  child.GetTransform().SetPosition({0, 6, 0});
  Frames(1);
  EXPECT_TRUE(pd::Physics2D::Raycast({0, 6}, {0, 0}, 1, pd::Layers::kAll));
  EXPECT_FALSE(pd::Physics2D::Raycast({8, 0}, {0, 0}, 1, pd::Layers::kAll));
}

// A body that went its way for a while without any change from code: each value written
// later, by code or by name, must still reach the world.
TEST_F(PhysicsComponentsTest, AQuietBodysValueWrittenLaterReachesTheWorld) {
  struct Case {
    const char* what;
    std::function<void(pd::Rigidbody2D&)> change;
    std::function<void(const pd::SceneObject&, pd::Vec2 before)> check;
  };
  // Looking at x is enough: without gravity the puck glides along x only, so a body that has
  // stopped keeps its x.
  const auto stays = [](const pd::SceneObject& o, pd::Vec2 before) {
    EXPECT_NEAR(o.GetTransform().Position().x, before.x, 1e-4f);
  };
  const auto falls = [](const pd::SceneObject& o, pd::Vec2 before) {
    EXPECT_LT(o.GetTransform().Position().y, before.y - 0.05f);
  };
  // Without the change, the puck would glide on at speed 2 without falling, so each check fails if
  // the new value is not taken up. The number 2 written by name stands for the static body type.
  const Case cases[] = {
      {"a gravity scale", [](pd::Rigidbody2D& rb) { rb.gravityScale = 1; }, falls},
      {"a gravity scale by name",
       [](pd::Rigidbody2D& rb) { rb.Type().FindField("gravityScale")->set(rb, 1, NoPaths{}); }, falls},
      {"a linear drag", [](pd::Rigidbody2D& rb) { rb.linearDrag = 50; },
       [](const pd::SceneObject& o, pd::Vec2) { EXPECT_LT(o.GetComponent<pd::Rigidbody2D>()->Velocity().x, 1.0f); }},
      {"simulation off", [](pd::Rigidbody2D& rb) { rb.simulated = false; }, stays},
      {"a static body type", [](pd::Rigidbody2D& rb) { rb.bodyType = pd::BodyType::Static; }, stays},
      {"a static body type by name",
       [](pd::Rigidbody2D& rb) { rb.Type().FindField("bodyType")->set(rb, 2, NoPaths{}); }, stays},
      {"a fixed rotation",
       [](pd::Rigidbody2D& rb) {
         rb.fixedRotation = true;
         // The torque gives the body a reason to turn. Without it the rotation would be 0 even if
         // the fixed rotation were ignored.
         rb.AddTorque(5, pd::ForceMode::Impulse);
       },
       [](const pd::SceneObject& o, pd::Vec2) { EXPECT_EQ(o.GetTransform().Rotation(), 0.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pd::SceneObject& o = pd::CreateObject("Puck");
    auto& rb = o.AddComponent<pd::Rigidbody2D>();
    rb.gravityScale = 0;
    o.AddComponent<pd::CircleCollider2D>().radius = 0.25f;
    rb.SetVelocity({2, 0});
    Frames(5);
    c.change(rb);
    Frames(1);  // the change takes effect in this step
    // The place is taken after the step that picks up the change, so that movement from before
    // does not count.
    const pd::Vec2 before = o.GetTransform().Position().XY();
    Frames(10);
    c.check(o, before);
    pd::Destroy(o);
    Frames(1);
  }
}

TEST_F(PhysicsComponentsTest, ABodyUnderAParentMovesWithTheParentMovedByCode) {
  pd::SceneObject& holder = pd::CreateObject("Holder");
  pd::SceneObject& cart = pd::CreateObject("Cart");
  cart.SetParent(&holder);
  cart.AddComponent<pd::Rigidbody2D>().bodyType = pd::BodyType::Kinematic;
  cart.AddComponent<pd::BoxCollider2D>();
  Frames(10);
  // Only the parent is written to. The cart's local place is (0, 0), so it belongs at (4, 2), and
  // the body has to be moved there before its own pose is written back.
  holder.GetTransform().SetPosition({4, 2, 0});
  Frames(2);
  EXPECT_NEAR(cart.GetTransform().Position().x, 4.0f, 1e-4f) << "the world took the new place, not the old one back";
  EXPECT_TRUE(pd::Physics2D::Raycast({4, 2}, {0, 0}, 1, pd::Layers::kAll));
}

TEST_F(PhysicsComponentsTest, ABallThatFellAsleepIsWhereTheWorldLeftItAndWakesWhenMoved) {
  Floor();
  pd::SceneObject& ball = Ball({0, 0.5f, 0}, 0.25f);
  Frames(300);  // it lands and comes to rest: the world puts it to sleep
  const auto id = physics->BodyOf(*ball.GetComponent<pd::Rigidbody2D>());
  // The pose is read from the inner physics world, to compare it with what the object was given.
  const pd::engine::Pose resting = physics->Physics().GetPose(id);
  // Write-backs skip moves below 1e-5 m; the last move before sleep is written back too.
  EXPECT_NEAR(ball.GetTransform().Position().x, resting.position.x, 1e-5f);
  EXPECT_NEAR(ball.GetTransform().Position().y, resting.position.y, 1e-5f);
  // The new place is above the floor with nothing beneath it for about 3 units, so ten frames of
  // falling show a lower y. A body still asleep would hang at 3.
  ball.GetTransform().SetPosition({2, 3, 0});
  Frames(10);
  EXPECT_LT(ball.GetTransform().Position().y, 3.0f) << "moved by code, it wakes and falls";
  EXPECT_NEAR(ball.GetTransform().Position().x, 2.0f, 1e-3f);
}

}  // namespace

// The game calls these setters from its frame steps: a refused value is a warning and the old
// value, never an exception that would unwind the caller half-way.
TEST_F(PhysicsComponentsTest, SettersRefuseValuesOutsideTheirRangesWithAWarningAndKeepTheOldValue) {
  // The named material may already carry values from another test, so both are set before the
  // version is noted.
  auto material = pd::PhysicsMaterial2D::Named("TestBall");
  material->SetBounciness(0.5f);
  material->SetFriction(0.4f);
  const unsigned version = material->Version();
  pd::SceneObject& ball = Ball({0, 1, 0}, 0.25f);
  auto& body = *ball.GetComponent<pd::Rigidbody2D>();
  body.SetMass(2.0f);
  // Lines logged so far are thrown away, so that the counts below cover only the refused calls.
  test_support::DrainLogLines();
  // The values are too low, too high and not a number. The last compares false with everything, so
  // a check that only asks whether a value is below the minimum or above the maximum would let it
  // through.
  for (const float bad : {-5000.0f, 1e30f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(bad);
    EXPECT_NO_THROW(material->SetBounciness(bad));
    EXPECT_NO_THROW(material->SetFriction(bad));
    EXPECT_NO_THROW(body.SetMass(bad));
    EXPECT_NO_THROW(body.SetGravityScale(bad));
    EXPECT_NO_THROW(body.SetLinearDrag(bad));
    const std::vector<std::string> lines = test_support::DrainLogLines();
    // Five setters are called per round and each must log one line. The log was emptied by the
    // read, so rounds do not add up.
    ASSERT_EQ(lines.size(), 5u);
    for (const std::string& line : lines) EXPECT_NE(line.find("refused: expected"), std::string::npos) << line;
  }
  // Zero is the limit itself and is refused too, since a mass has to be more than 0.
  body.SetMass(0.0f);
  EXPECT_NE(test_support::DrainLogLines().at(0).find("the body of 'Ball': mass 0 refused: expected more than 0"),
            std::string::npos);
  EXPECT_EQ(material->Bounciness(), 0.5f);
  EXPECT_EQ(material->Friction(), 0.4f);
  EXPECT_EQ(material->Version(), version) << "a refused value does not count as a change";
  EXPECT_EQ(body.Mass(), 2.0f);
  // The test set neither of these, so 1 and 0 are the values a new body starts with.
  EXPECT_EQ(body.GravityScale(), 1.0f);
  EXPECT_EQ(body.LinearDrag(), 0.0f);

  EXPECT_NO_THROW(pd::Physics2D::SetVelocityIterations(2000000000));
  // 1e38 still fits a float, so it is refused for its range and not because it turned into
  // infinity.
  EXPECT_NO_THROW(pd::Physics2D::SetGravity({0.0f, 1e38f}));
  EXPECT_NO_THROW(pd::Physics2D::SetPositionIterations(-1));
  EXPECT_EQ(test_support::DrainLogLines().size(), 3u);
  // The world settings must read as they did before the three refused calls.
  EXPECT_EQ(pd::Physics2D::VelocityIterations(), 8);
  EXPECT_FLOAT_EQ(pd::Physics2D::Gravity().y, -9.81f);
  Frames(5);  // the world still steps
}
