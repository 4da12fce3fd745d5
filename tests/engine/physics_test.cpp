// The 2D physics layer against real Box2D: forces, bounces and shared materials, shape
// changes, contact and trigger reports, ray casts, simulation off, and refused input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/box2d_world/PhysicsWorld.h"

namespace pd::engine {
namespace {

// Drives PhysicsWorld directly, with no scene objects or frames. A test makes its own world, adds
// bodies and colliders through small helpers, pushes them, steps by hand and reads back
// velocities, poses, contact events or ray hits. The addresses of local ints serve as user tags,
// which events and hits carry back, so results can be matched to colliders without regard to their
// order. Expected numbers follow from simple mechanics at the default step of 0.02 s, and many
// tests switch gravity off so that they come out exact. The last tests check that stale handles
// and bad values are refused.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// With no gravity, a body's velocity changes only through pushes, velocities set by the test, and
// collisions.
PhysicsSettings NoGravity() {
  PhysicsSettings settings;
  settings.gravity = {0.0f, 0.0f};
  return settings;
}

// The handles of a body and of its one collider. Destroying the body ends both.
struct Ball {
  BodyId body;
  ColliderId collider;
};

// Leaving out the material gives the ball the world's default one, and a null user leaves it
// untagged.
Ball AddBall(PhysicsWorld& world, Vec2 at, void* user, std::shared_ptr<PhysicsMaterial> material = nullptr,
             float radius = 0.5f, float mass = 1.0f) {
  BodyDef body;
  body.pose.position = at;
  body.mass = mass;
  // In Box2D a bullet is also swept against other moving bodies, so a fast ball does not jump over
  // one within a step.
  body.bullet = true;
  const BodyId id = world.CreateBody(body);
  ColliderDef collider;
  collider.shape = CircleShape{{}, radius};
  collider.material = std::move(material);
  collider.user = user;
  return {id, world.AddCollider(id, collider)};
}

// A static slab whose top face is y = 0.
ColliderId AddFloor(PhysicsWorld& world, void* user, std::shared_ptr<PhysicsMaterial> material = nullptr) {
  ColliderDef floor;
  // The centre is at -0.5 and the slab is 1 high, so its top is at -0.5 + 0.5 = 0. A ball of
  // radius 0.5 placed at y = 0.5 therefore starts out touching it.
  floor.shape = BoxShape{{0.0f, -0.5f}, {40.0f, 1.0f}, 0.0f};
  floor.material = std::move(material);
  floor.user = user;
  // Added with a pose and no body. The world holds such a collider on a body of its own, which
  // ColliderBody returns.
  return world.AddCollider(Pose{}, floor);
}

std::shared_ptr<PhysicsMaterial> Bouncy(float bounciness) {
  return std::make_shared<PhysicsMaterial>(PhysicsMaterial{bounciness, 0.4f});
}

// Every event of `steps` steps, in order.
std::vector<ContactEvent> StepMany(PhysicsWorld& world, int steps) {
  std::vector<ContactEvent> all;
  for (int i = 0; i < steps; ++i) {
    // Step returns a reference to its events, so they are copied out before the next step.
    const std::vector<ContactEvent>& events = world.Step();
    all.insert(all.end(), events.begin(), events.end());
  }
  return all;
}

// Which collider of a pair is A is not fixed, so both orders match. A null tag would match
// untagged colliders, so tests that count pairs tag both sides.
bool Names(const ContactEvent& event, const void* p, const void* q) {
  return (event.userA == p && event.userB == q) || (event.userA == q && event.userB == p);
}

int CountBetween(const std::vector<ContactEvent>& events, const void* p, const void* q) {
  int count = 0;
  for (const ContactEvent& event : events) count += Names(event, p, q) ? 1 : 0;
  return count;
}

// ---- forces and mass ---------------------------------------------------------------------

struct ForceCase {
  const char* name;
  float mass;
  Vec2 push;
  ForceMode mode;
  float fixedStep;
  bool resizedFirst;  // the collider was rebuilt before the push: the mass must survive it
};

class PhysicsForceTest : public ::testing::TestWithParam<ForceCase> {};

// A force is spread over one step while an impulse acts at once, and both are divided by the mass.
// The second step at the end shows that the push is not applied again.
TEST_P(PhysicsForceTest, ChangesVelocityOnceByPushOverMass) {
  const ForceCase& c = GetParam();
  PhysicsSettings settings = NoGravity();
  PhysicsWorld world(settings);
  settings.fixedStep = c.fixedStep;
  // The world starts with the default step length, so the case with 0.01 s also shows that a new
  // length is taken up.
  world.SetSettings(settings);  // settings may change between steps
  const Ball ball = AddBall(world, {}, nullptr, nullptr, 0.5f, c.mass);
  // Changes the radius from 0.5 to 0.25. If the mass followed the area it would drop to a quarter,
  // and the push would give four times the speed.
  if (c.resizedFirst) world.SetColliderShape(ball.collider, CircleShape{{}, 0.25f});

  world.AddForce(ball.body, c.push, c.mode);
  world.Step();
  // For a force of 10 on 2 kg over 0.02 s the gain is 10 x 0.02 / 2 = 0.1 m/s. For an impulse of 2
  // on 4 kg it is 2 / 4 = 0.5 m/s, whatever the step.
  const float seconds = c.mode == ForceMode::Force ? c.fixedStep : 1.0f;
  const Vec2 expected = c.push * (seconds / c.mass);
  EXPECT_NEAR(world.GetVelocity(ball.body).x, expected.x, 1e-5f);
  EXPECT_NEAR(world.GetVelocity(ball.body).y, expected.y, 1e-5f);

  world.Step();  // the force acted over one step only
  EXPECT_NEAR(world.GetVelocity(ball.body).x, expected.x, 1e-5f);
  EXPECT_NEAR(world.GetVelocity(ball.body).y, expected.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsForceTest,
    ::testing::Values(ForceCase{"force", 2.0f, {10.0f, 0.0f}, ForceMode::Force, 0.02f, false},
                      ForceCase{"force_other_step", 0.5f, {0.0f, -3.0f}, ForceMode::Force, 0.01f, false},
                      ForceCase{"force_after_resize", 10.0f, {40.0f, 20.0f}, ForceMode::Force, 0.02f, true},
                      ForceCase{"impulse", 4.0f, {2.0f, -6.0f}, ForceMode::Impulse, 0.02f, false}),
    [](const ::testing::TestParamInfo<ForceCase>& p) { return std::string(p.param.name); });

TEST(PhysicsMass, IsExactAndScalesTheSpinInertia) {
  PhysicsWorld world(NoGravity());
  BodyDef def;
  // The mass is set on the body before it has a shape, and adding the box must not replace it.
  def.mass = 3.0f;
  const BodyId box = world.CreateBody(def);
  ColliderDef collider;
  collider.shape = BoxShape{{}, {1.0f, 1.0f}, 0.0f};
  world.AddCollider(box, collider);
  EXPECT_FLOAT_EQ(world.GetMass(box), 3.0f);

  // A 1 x 1 box of 3 kg turns about its middle with I = m (w² + h²) / 12 = 0.5 kg·m².
  world.AddTorque(box, 1.0f, ForceMode::Impulse);
  // An impulse of 1 over 0.5 gives 2 rad/s, about 114.6 in the degrees the world reports. It is
  // read without a step, so the impulse has to act at once.
  EXPECT_NEAR(world.GetAngularVelocity(box), 2.0f * 180.0f / 3.14159265f, 1e-3f);

  // Twice the mass: an impulse of 6 then gives 6 / 6 = 1 m/s.
  world.SetMass(box, 6.0f);
  world.AddForce(box, {6.0f, 0.0f}, ForceMode::Impulse);
  EXPECT_NEAR(world.GetVelocity(box).x, 1.0f, 1e-6f);
}

// ---- bounces and materials -----------------------------------------------------------------

struct BounceCase {
  const char* name;
  float ballBounciness;
  float floorBounciness;
  // Given as a positive speed; the test turns it downwards when it throws the ball.
  float impactSpeed;  // m/s, straight down
  float reboundSpeed;
  float threshold = 0.5f;  // m/s, set after the colliders exist
};

class PhysicsBounceTest : public ::testing::TestWithParam<BounceCase> {};

// No gravity, so the speed at impact is exactly the speed thrown and the rebound stays put.
TEST_P(PhysicsBounceTest, ReboundsWithTheLargerBounciness) {
  const BounceCase& c = GetParam();
  PhysicsWorld world(NoGravity());
  AddFloor(world, nullptr, Bouncy(c.floorBounciness));
  const Ball ball = AddBall(world, {0.0f, 1.0f}, nullptr, Bouncy(c.ballBounciness));
  // Starts from the world's current settings, so gravity stays off and only the threshold changes.
  PhysicsSettings settings = world.Settings();
  settings.restitutionThreshold = c.threshold;
  world.SetSettings(settings);
  world.SetVelocity(ball.body, {0.0f, -c.impactSpeed});
  // 150 steps are 3 s. The slowest ball, at 0.3 m/s, needs about 1.7 s for the 0.5 m down to the
  // floor.
  StepMany(world, 150);
  // The larger of the two values counts: 0.5 against 1.2 at 10 m/s gives 12. An impact of 0.3 m/s
  // is under the threshold of 0.5 and does not bounce, but does once the threshold is 0.2.
  EXPECT_NEAR(world.GetVelocity(ball.body).y, c.reboundSpeed, 0.01f * c.impactSpeed);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsBounceTest,
                         ::testing::Values(BounceCase{"floor_wins", 0.5f, 1.2f, 10.0f, 12.0f},
                                           BounceCase{"ball_wins", 0.8f, 0.0f, 10.0f, 8.0f},
                                           BounceCase{"neither", 0.0f, 0.0f, 10.0f, 0.0f},
                                           BounceCase{"slow_still_bounces", 1.0f, 0.0f, 0.7f, 0.7f},
                                           BounceCase{"below_threshold", 1.0f, 0.0f, 0.3f, 0.0f},
                                           BounceCase{"lowered_threshold", 1.0f, 0.0f, 0.3f, 0.3f, 0.2f}),
                         [](const ::testing::TestParamInfo<BounceCase>& p) { return std::string(p.param.name); });

TEST(PhysicsMaterials, ChangeReachesEveryColliderUsingItEvenWhileTouching) {
  PhysicsWorld world(NoGravity());
  AddFloor(world, nullptr);
  const auto shared = Bouncy(0.0f);
  const Ball left = AddBall(world, {-2.0f, 0.5f}, nullptr, shared);
  const Ball right = AddBall(world, {2.0f, 0.5f}, nullptr, shared);
  // Has a material of its own that stays at 0, so it shows that the rebound of the other two comes
  // from the shared change.
  const Ball control = AddBall(world, {6.0f, 0.5f}, nullptr, Bouncy(0.0f));
  StepMany(world, 2);  // all three rest on the floor: their contacts exist and touch

  // Written straight into the material with no call to the world, which has to notice it even for
  // contacts that already exist.
  shared->bounciness = 1.0f;
  // The balls already touch the floor, so they are pressed into it at 4 m/s and no new contact is
  // needed for the bounce.
  for (const Ball& ball : {left, right, control}) world.SetVelocity(ball.body, {0.0f, -4.0f});
  StepMany(world, 2);

  EXPECT_NEAR(world.GetVelocity(left.body).y, 4.0f, 0.05f);
  EXPECT_NEAR(world.GetVelocity(right.body).y, 4.0f, 0.05f);
  EXPECT_NEAR(world.GetVelocity(control.body).y, 0.0f, 0.05f);
}

TEST(PhysicsMaterials, ReplacingAColliderMaterialTakesEffect) {
  PhysicsWorld world(NoGravity());
  const ColliderId floor = AddFloor(world, nullptr);
  const Ball ball = AddBall(world, {0.0f, 1.0f}, nullptr);
  // The ball was made without a material, so the floor's bounciness of 1 decides and the ball
  // keeps its 5 m/s.
  world.SetColliderMaterial(floor, Bouncy(1.0f));
  world.SetVelocity(ball.body, {0.0f, -5.0f});
  StepMany(world, 30);
  EXPECT_NEAR(world.GetVelocity(ball.body).y, 5.0f, 0.05f);

  world.DefaultMaterial()->bounciness = 0.5f;  // the ball uses the default material
  // Null puts the floor back on the default material, which the ball uses too, so both are at 0.5
  // and the rebound is 5 x 0.5 = 2.5.
  world.SetColliderMaterial(floor, nullptr);
  world.SetVelocity(ball.body, {0.0f, -5.0f});
  // After its first bounce the ball is about 2.5 m above the height where it touches the floor, so
  // it needs about 0.5 s of these 0.6 s to get back down.
  StepMany(world, 30);
  EXPECT_NEAR(world.GetVelocity(ball.body).y, 2.5f, 0.05f);
}

// ---- shapes ----------------------------------------------------------------------------------

TEST(PhysicsShapes, NewRadiusIsSeenBeforeTheNextStep) {
  PhysicsWorld world;
  int target = 0;
  ColliderDef def;
  def.shape = CircleShape{{}, 1.0f};
  def.user = &target;
  const ColliderId circle = world.AddCollider(Pose{}, def);
  // The mask has one bit per layer, and 1u selects layer 0, where a collider lands if no layer is
  // given. The point 0.8 is inside radius 1 and outside radius 0.5.
  ASSERT_TRUE(world.RayCast({0.8f, 0.0f}, {}, 1.0f, 1u));

  world.SetColliderShape(circle, CircleShape{{}, 0.5f});

  EXPECT_FALSE(world.RayCast({0.8f, 0.0f}, {}, 1.0f, 1u));
  // Also checks the new outline from outside: starting at x = 5 and going left, it is met at 0.5,
  // after 4.5 m.
  const auto hit = world.RayCast({5.0f, 0.0f}, {-1.0f, 0.0f}, 10.0f, 1u);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->user, &target);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit->point.x, 0.5f, 1e-4f);
}

TEST(PhysicsShapes, MovedStaticColliderIsFoundWhereItWent) {
  PhysicsWorld world;
  ColliderDef def;
  def.shape = BoxShape{};
  const ColliderId box = world.AddCollider(Pose{{0.0f, 0.0f}, 0.0f}, def);
  // A collider without a body from the caller is moved through the body that the world holds for
  // it.
  world.SetPose(world.ColliderBody(box), Pose{{10.0f, 0.0f}, 45.0f});
  EXPECT_FALSE(world.RayCast({0.0f, 0.0f}, {}, 1.0f, 1u));
  // 0.6 from the centre is outside an unturned 1 x 1 box, which ends at 0.5, so a hit shows that
  // the angle arrived as well as the place.
  EXPECT_TRUE(world.RayCast({10.6f, 0.0f}, {}, 1.0f, 1u));  // a turned box reaches 0.707 m out
  EXPECT_NEAR(world.GetPose(world.ColliderBody(box)).angle, 45.0f, 1e-4f);
}

struct OutlineCase {
  const char* name;
  std::vector<Vec2> points;
  Vec2 inside;
  // A shape that filled its bounding box, or closed the gap of the U, would wrongly cover this
  // point.
  Vec2 outside;  // within the outline's bounding box
};

class PhysicsOutlineTest : public ::testing::TestWithParam<OutlineCase> {};

// Covers an outline given clockwise, one with a notch, and one with more corners than the eight a
// Box2D polygon holds by default.
TEST_P(PhysicsOutlineTest, CoversExactlyTheOutline) {
  const OutlineCase& c = GetParam();
  PhysicsWorld world;
  ColliderDef def;
  def.shape = PolygonShape{c.points};
  world.AddCollider(Pose{}, def);
  EXPECT_TRUE(world.RayCast(c.inside, {}, 1.0f, 1u));
  EXPECT_FALSE(world.RayCast(c.outside, {}, 1.0f, 1u));
}

std::vector<Vec2> RegularPolygon(int corners, float radius) {
  std::vector<Vec2> points;
  for (int i = 0; i < corners; ++i) {
    // The first corner is at angle 0, so with radius 2 the outline reaches x = 2 there and the
    // point (1.8, 0) is inside.
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
    points.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return points;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsOutlineTest,
    ::testing::Values(OutlineCase{"triangle_clockwise", {{0, 0}, {0, 2}, {2, 0}}, {0.5f, 0.5f}, {1.5f, 1.5f}},
                      OutlineCase{"u_shape",
                                  {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
                                  {2.5f, 2.5f},
                                  {1.5f, 2.5f}},
                      OutlineCase{"twelve_corners", RegularPolygon(12, 2.0f), {1.8f, 0.0f}, {1.9f, 1.9f}}),
    [](const ::testing::TestParamInfo<OutlineCase>& p) { return std::string(p.param.name); });

// ---- contact reports ------------------------------------------------------------------------

TEST(PhysicsContacts, ReportedOncePerBeginAfterTheStepNamingBoth) {
  PhysicsWorld world;
  // Only the addresses matter, as user tags; the values are not read.
  int ballTag = 0, floorTag = 0;
  const ColliderId floor = AddFloor(world, &floorTag);
  const Ball ball = AddBall(world, {0.0f, 2.0f}, &ballTag);

  const std::vector<ContactEvent> first = StepMany(world, 100);  // falls, lands, stays
  // The event is looked at below, so the test stops here if there is not exactly one.
  ASSERT_EQ(first.size(), 1u);
  const ContactEvent& e = first[0];
  EXPECT_TRUE(Names(e, &ballTag, &floorTag));
  EXPECT_TRUE((e.colliderA == ball.collider && e.colliderB == floor) ||
              (e.colliderA == floor && e.colliderB == ball.collider));
  EXPECT_FALSE(e.isTrigger);
  EXPECT_NEAR(e.point.x, 0.0f, 0.05f);
  EXPECT_NEAR(e.point.y, 0.0f, 0.05f);
  // With the floor as A the normal points up to the ball; with the ball as A it points down.
  const float upFromA = e.userA == &floorTag ? 1.0f : -1.0f;  // the normal points from A to B
  EXPECT_NEAR(e.normal.y, upFromA, 1e-3f);
  // The relative velocity is B's minus A's, so its product with the normal is negative for a
  // closing pair in either order. After falling 1.5 m the ball lands at about 5.4 m/s, well past
  // the limit.
  EXPECT_LT(e.relativeVelocity.y * e.normal.y, -1.0f);  // closing, before the bounce

  // Lifting the ball ends the touch, and clearing its velocity makes the second fall like the
  // first.
  world.SetPose(ball.body, Pose{{0.0f, 2.0f}, 0.0f});
  world.SetVelocity(ball.body, {});
  EXPECT_EQ(CountBetween(StepMany(world, 100), &ballTag, &floorTag), 1);  // a new landing, a new begin
}

ColliderId AddEdgeLine(PhysicsWorld& world, void* user) {
  ColliderDef line;
  // Four points make three segments, joined at x = -1 and x = 1.
  line.shape = EdgeShape{{{-8.0f, 0.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}, {8.0f, 0.0f}}};
  line.user = user;
  return world.AddCollider(Pose{}, line);
}

TEST(PhysicsContacts, EdgeLineOfManySegmentsBeginsOnce) {
  PhysicsWorld world;
  int ballTag = 0, lineTag = 0;
  AddEdgeLine(world, &lineTag);
  const Ball ball = AddBall(world, {-3.0f, 0.5f}, &ballTag);
  world.SetVelocity(ball.body, {3.0f, 0.0f});
  // The ball passes from segment to segment, but they belong to one collider, so it counts as one
  // lasting touch.
  EXPECT_EQ(CountBetween(StepMany(world, 150), &ballTag, &lineTag), 1);
  EXPECT_GT(world.GetPose(ball.body).position.x, 1.5f);           // it rolled over both joints
  EXPECT_NEAR(world.GetPose(ball.body).position.y, 0.5f, 0.02f);  // smoothly, on top
}

TEST(PhysicsShapes, EdgeLineIsSolidFromBothSidesAndAtItsEnds) {
  PhysicsWorld world(NoGravity());
  AddEdgeLine(world, nullptr);
  const Ball fromBelow = AddBall(world, {0.0f, -2.0f}, nullptr, Bouncy(1.0f));
  world.SetVelocity(fromBelow.body, {0.0f, 5.0f});
  // Comes in along the line itself and meets its end at x = 8, touching when its centre is at 8.5.
  const Ball atTheTip = AddBall(world, {11.0f, 0.0f}, nullptr, Bouncy(1.0f));
  world.SetVelocity(atTheTip.body, {-5.0f, 0.0f});
  StepMany(world, 100);
  EXPECT_NEAR(world.GetVelocity(fromBelow.body).y, -5.0f, 0.05f);
  EXPECT_NEAR(world.GetVelocity(atTheTip.body).x, 5.0f, 0.05f);
  // The two rays cross the middle of the line from opposite sides. The ball thrown from below has
  // bounced back far out of their way by now.
  EXPECT_TRUE(world.RayCast({0.0f, -1.0f}, {0.0f, 1.0f}, 2.0f, 1u));
  EXPECT_TRUE(world.RayCast({0.0f, 1.0f}, {0.0f, -1.0f}, 2.0f, 1u));
}

// A ball changes size at its contacts: growing while it touches is the same touch, while
// shrinking off the floor and landing again is a new one.
TEST(PhysicsContacts, ResizingCarriesATouchOnlyWhileItLasts) {
  PhysicsWorld world;
  int ballTag = 0, floorTag = 0;
  AddFloor(world, &floorTag);
  const Ball ball = AddBall(world, {0.0f, 0.5f}, &ballTag);
  ASSERT_EQ(CountBetween(StepMany(world, 5), &ballTag, &floorTag), 1);

  // At radius 0.675 with its centre at 0.5 the ball overlaps the floor, so the touch goes on and
  // no second begin may be reported.
  world.SetColliderShape(ball.collider, CircleShape{{}, 0.5f * 1.35f});
  EXPECT_EQ(CountBetween(StepMany(world, 20), &ballTag, &floorTag), 0);

  // The ball now ends well above the floor, so the old touch is over. Carrying it across this
  // change would hide the landing.
  world.SetColliderShape(ball.collider, CircleShape{{}, 0.25f});  // now hovers, then falls
  EXPECT_EQ(CountBetween(StepMany(world, 40), &ballTag, &floorTag), 1);
}

// A touch that ended while no step ran (the floor went, the collider was switched off) must
// leave nothing behind that would hide the next begin.
TEST(PhysicsContacts, BeginsAgainAfterATouchEndedOutsideTheStep) {
  PhysicsWorld world;
  int ballTag = 0, floorTag = 0;
  ColliderId floor = AddFloor(world, &floorTag);
  const Ball ball = AddBall(world, {0.0f, 0.5f}, &ballTag);
  ASSERT_EQ(CountBetween(StepMany(world, 5), &ballTag, &floorTag), 1);

  world.RemoveCollider(floor);
  // The new floor has the same tag and place. A record of the old touch kept under a reused slot
  // would make this look like the same touch going on.
  floor = AddFloor(world, &floorTag);  // likely in the freed slot
  EXPECT_EQ(CountBetween(StepMany(world, 5), &ballTag, &floorTag), 1);

  // Off and on again with no step between: everything looks as before, yet the touch has ended and
  // must begin anew.
  world.SetColliderEnabled(floor, false);
  world.SetColliderEnabled(floor, true);
  EXPECT_EQ(CountBetween(StepMany(world, 5), &ballTag, &floorTag), 1);

  // The same through the body, which takes its collider out of the world and back.
  world.SetSimulated(ball.body, false);
  world.SetSimulated(ball.body, true);
  EXPECT_EQ(CountBetween(StepMany(world, 5), &ballTag, &floorTag), 1);
}

TEST(PhysicsContacts, TriggerReportsAnOverlapAndNeverPushes) {
  PhysicsWorld world(NoGravity());
  int ballTag = 0, zoneTag = 0;
  ColliderDef zone;
  zone.shape = BoxShape{{}, {2.0f, 2.0f}, 0.0f};
  zone.isTrigger = true;
  zone.user = &zoneTag;
  world.AddCollider(Pose{}, zone);
  const Ball ball = AddBall(world, {-3.0f, 0.0f}, &ballTag);
  world.SetVelocity(ball.body, {5.0f, 0.0f});

  const std::vector<ContactEvent> events = StepMany(world, 100);

  // One event for the whole passage: entering is reported, staying inside and leaving are not.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].isTrigger);
  EXPECT_TRUE(Names(events[0], &ballTag, &zoneTag));
  // Compared exactly, since without gravity and without a push nothing may alter the velocity.
  EXPECT_EQ(world.GetVelocity(ball.body), (Vec2{5.0f, 0.0f}));
  // 100 steps of 0.02 s at 5 m/s are 10 m, so the ball goes from -3 to 7.
  EXPECT_NEAR(world.GetPose(ball.body).position.x, 7.0f, 1e-3f);
}

// ---- ray casts -------------------------------------------------------------------------------

struct RayCase {
  const char* name;
  Vec2 origin;
  // Need not have length 1: one case uses (2, 0) and still expects its distance in metres. Zero
  // asks only what lies under the origin.
  Vec2 direction;
  float length;
  std::uint32_t mask;
  int expected;  // index into the scene's tags, -1 for no hit
  float distance;
  Vec2 normal;
};

// At the origin a trigger (layer 3) and a solid box (layer 5) overlap; further right along
// x, solid boxes at 6 and 10 (layer 3). Every box is 1 x 1 except the 2 x 2 trigger.
class PhysicsRayScene : public ::testing::Test {
 protected:
  PhysicsRayScene() {
    // The order counts: the cases name colliders by their place in it, and of two under the same
    // point the one added first is reported.
    Add({0.0f, 0.0f}, 2.0f, 3, true);
    Add({0.0f, 0.0f}, 1.0f, 5, false);
    Add({6.0f, 0.0f}, 1.0f, 3, false);
    Add({10.0f, 0.0f}, 1.0f, 3, false);
  }
  void Add(Vec2 at, float size, int layer, bool trigger) {
    ColliderDef def;
    def.shape = BoxShape{{}, {size, size}, 0.0f};
    def.layer = layer;
    def.isTrigger = trigger;
    // Taken before the id is stored, so tag i and id i belong to the same collider. There are four
    // tags, so a fifth Add would point past the array.
    def.user = &tags[ids.size()];
    ids.push_back(world.AddCollider(Pose{at, 0.0f}, def));
  }
  PhysicsWorld world;
  int tags[4] = {};
  std::vector<ColliderId> ids;
};

// Adds the parameters to the scene by a second base, so plain tests can use the same scene without
// them.
class PhysicsRayTest : public PhysicsRayScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRayTest, ReportsWhatIsUnderTheOriginElseTheFirstAlong) {
  const RayCase& c = GetParam();
  const auto hit = world.RayCast(c.origin, c.direction, c.length, c.mask);
  if (c.expected < 0) {
    // The difference of the two pointers is the index of the collider that was hit, which makes a
    // failure readable.
    EXPECT_FALSE(hit) << "hit tag " << (hit ? static_cast<int*>(hit->user) - tags : -1);
    // Nothing more to compare, and an empty result must not be dereferenced.
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->user, &tags[c.expected]);
  EXPECT_EQ(hit->collider, ids[static_cast<std::size_t>(c.expected)]);
  // Starting at x = 3, the box at 6 begins at 5.5, so the distance is 2.5. A collider under the
  // origin is reported at distance 0.
  EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
  // For a collider under the origin the expected normal is the ray's direction reversed, and zero
  // if the ray has no direction.
  EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
  EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
}

constexpr std::uint32_t kLayer3 = 1u << 3, kLayer5 = 1u << 5, kLayer7 = 1u << 7;

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRayTest,
    ::testing::Values(RayCase{"inside_trigger_zero_direction", {0, 0}, {0, 0}, 1, kLayer3, 0, 0, {0, 0}},
                      RayCase{"inside_other_layer", {0, 0}, {0, 0}, 1, kLayer5, 1, 0, {0, 0}},
                      RayCase{"inside_unmasked", {0, 0}, {0, 0}, 1, kLayer7, -1, 0, {}},
                      RayCase{"inside_wins_any_direction", {0.2f, 0}, {1, 0}, 20, kLayer3, 0, 0, {-1, 0}},
                      RayCase{"oldest_of_two_under", {0.2f, 0}, {0, 1}, 1, kLayer3 | kLayer5, 0, 0, {0, -1}},
                      RayCase{"first_along", {3, 0}, {2, 0}, 20, kLayer3, 2, 2.5f, {-1, 0}},
                      RayCase{"too_short", {3, 0}, {1, 0}, 2, kLayer3, -1, 0, {}},
                      RayCase{"zero_direction_nothing_under", {3, 0}, {0, 0}, 20, kLayer3, -1, 0, {}},
                      RayCase{"backwards_other_layer", {3, 0}, {-1, 0}, 20, kLayer5, 1, 2.5f, {1, 0}},
                      RayCase{"leaving_unmasked_box", {0.2f, 0}, {1, 0}, 20, kLayer7 | 1u, -1, 0, {}},
                      RayCase{"not_a_number", {kNaN, 0}, {1, 0}, 20, kLayer3, -1, 0, {}}),
    [](const ::testing::TestParamInfo<RayCase>& p) { return std::string(p.param.name); });

TEST_F(PhysicsRayScene, DisabledAndRelayeredCollidersAreNotSeen) {
  world.SetColliderEnabled(ids[2], false);
  auto hit = world.RayCast({3.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, kLayer3);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->user, &tags[3]);
  // With the box at 6 switched off the ray goes on to the one at 10, whose near face is at 9.5:
  // 9.5 - 3 = 6.5.
  EXPECT_NEAR(hit->distance, 6.5f, 1e-4f);

  world.SetColliderLayer(ids[3], 4);
  // The trigger is on layer 3 too but lies behind the ray, so nothing is left for this mask.
  EXPECT_FALSE(world.RayCast({3.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, kLayer3));
  EXPECT_TRUE(world.RayCast({3.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, 1u << 4));
}

// ---- simulation off ------------------------------------------------------------------------

TEST(PhysicsSimulated, OffStaysPutReportsNothingAndIsInvisible) {
  PhysicsWorld world;
  int frozenTag = 0, fallingTag = 0, floorTag = 0;
  AddFloor(world, &floorTag);
  const Ball frozen = AddBall(world, {0.0f, 3.0f}, &frozenTag);
  // Given a speed before it is switched off, so staying put is not just the result of being at
  // rest.
  world.SetVelocity(frozen.body, {1.0f, 0.0f});
  world.SetSimulated(frozen.body, false);
  // Starts straight above the frozen ball, so its way to the floor leads right through it.
  AddBall(world, {0.0f, 6.0f}, &fallingTag);  // drops through the frozen one

  const std::vector<ContactEvent> events = StepMany(world, 100);

  EXPECT_FALSE(world.IsSimulated(frozen.body));
  EXPECT_EQ(world.GetPose(frozen.body).position, (Vec2{0.0f, 3.0f}));
  EXPECT_EQ(CountBetween(events, &frozenTag, &fallingTag) + CountBetween(events, &frozenTag, &floorTag), 0);
  EXPECT_EQ(CountBetween(events, &fallingTag, &floorTag), 1);
  EXPECT_FALSE(world.RayCast({0.0f, 3.0f}, {}, 1.0f, 1u));
  // Complements the point query: a ray that starts outside must pass through the frozen ball as
  // well.
  const auto across = world.RayCast({-5.0f, 3.0f}, {1.0f, 0.0f}, 10.0f, 1u);
  EXPECT_FALSE(across);

  world.SetSimulated(frozen.body, true);  // on again: it moves and lands on the resting ball
  StepMany(world, 100);
  EXPECT_NE(world.GetPose(frozen.body).position, (Vec2{0.0f, 3.0f}));
}

// ---- refused input -------------------------------------------------------------------------

TEST(PhysicsErrors, StaleHandlesAreReportedByName) {
  PhysicsWorld world;
  const Ball ball = AddBall(world, {}, nullptr);
  world.DestroyBody(ball.body);
  EXPECT_FALSE(world.IsAlive(ball.body));
  EXPECT_FALSE(world.IsAlive(ball.collider));  // its colliders went with it
  // Written out instead of using EXPECT_THROW because the message is checked too: it has to name
  // the call and the reason.
  try {
    world.SetMass(ball.body, 2.0f);
    FAIL() << "a destroyed body was accepted";
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("PhysicsWorld::SetMass"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("not alive"), std::string::npos) << error.what();
  }
  EXPECT_THROW(world.RemoveCollider(ball.collider), std::logic_error);
  EXPECT_THROW(world.GetVelocity(BodyId{}), std::logic_error);

  ColliderDef def;
  const ColliderId own = world.AddCollider(Pose{}, def);
  // The body the world made for a collider cannot be destroyed by itself; it goes when the
  // collider is removed.
  EXPECT_THROW(world.DestroyBody(world.ColliderBody(own)), std::logic_error);
  // Fetched while the collider is still alive, since its handle can no longer be used after the
  // removal.
  const BodyId hidden = world.ColliderBody(own);
  world.RemoveCollider(own);
  EXPECT_FALSE(world.IsAlive(hidden));
}

TEST(PhysicsErrors, BadValuesAreRefusedBeforeAnyChange) {
  PhysicsWorld world;
  const Ball ball = AddBall(world, {}, nullptr);
  // Changes nothing but the shape, so each definition has one thing wrong and is refused for that.
  const auto withShape = [](ColliderShape shape) {
    ColliderDef def;
    def.shape = std::move(shape);
    return def;
  };
  const std::vector<ColliderDef> bad = {
      withShape(CircleShape{{}, 0.0f}),
      withShape(CircleShape{{}, kNaN}),
      withShape(BoxShape{{}, {1.0f, 0.0f}, 0.0f}),
      withShape(PolygonShape{{{0, 0}, {1, 1}, {2, 2}}}),  // on one line
      withShape(PolygonShape{{{0, 0}, {1, 0}}}),
      withShape(PolygonShape{{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}),  // crosses itself
      withShape(EdgeShape{{{1, 1}, {1, 1}}}),
      [] {
        ColliderDef def;
        // One past the end: the layers are bits of a 32-bit mask, so 31 is the last.
        def.layer = 32;
        return def;
      }(),
  };
  // Tried both on a body and with a pose alone, so neither way of adding a collider skips the
  // checks.
  for (const ColliderDef& def : bad) {
    EXPECT_THROW(world.AddCollider(ball.body, def), std::invalid_argument);
    EXPECT_THROW(world.AddCollider(Pose{}, def), std::invalid_argument);
  }
  EXPECT_THROW(world.SetColliderShape(ball.collider, CircleShape{{}, -1.0f}), std::invalid_argument);
  // The ball still has the radius it was made with, so the refused shape did not replace it or
  // leave it without one.
  EXPECT_FLOAT_EQ(std::get<CircleShape>(world.GetCollider(ball.collider).shape).radius, 0.5f);
  EXPECT_THROW(world.SetMass(ball.body, 0.0f), std::invalid_argument);
  EXPECT_THROW(world.SetPose(ball.body, Pose{{kInfinity, 0.0f}, 0.0f}), std::invalid_argument);
  PhysicsSettings settings;
  // The other settings keep their defaults, so the step of zero is what gets the whole set
  // refused, and the old 0.02 stays in force.
  settings.fixedStep = 0.0f;
  EXPECT_THROW(world.SetSettings(settings), std::invalid_argument);
  EXPECT_FLOAT_EQ(world.Settings().fixedStep, 0.02f);
}

}  // namespace
}  // namespace pd::engine
