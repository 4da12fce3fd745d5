#include "physics_bare.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "stress_seed.h"

namespace pd::bench {
namespace {

using namespace stress;

// Starts at 1, so the zero user data of an untagged fixture matches no kind.
enum class Kind : std::uint32_t { Wall = 1, Object = 2, Ball = 3 };

// Each fixture's user data says what it is and which one: kind in the top byte, index below.
b2FixtureUserData Tag(Kind kind, int index) {
  b2FixtureUserData data;
  // Ball 5 becomes 0x03000005: KindOf shifts it back to 3, IndexOf masks it to 5. An index of 2^24
  // or more would spill into the kind.
  data.pointer = (static_cast<uintptr_t>(kind) << 24) | static_cast<uintptr_t>(index);
  return data;
}
Kind KindOf(b2Fixture& fixture) { return static_cast<Kind>(fixture.GetUserData().pointer >> 24); }
int IndexOf(b2Fixture& fixture) { return static_cast<int>(fixture.GetUserData().pointer & 0xFFFFFFu); }

struct Hit {
  int ball = 0;
  Kind other = Kind::Wall;
  int index = 0;
};

// Box2D's callbacks run inside the step, with the world locked: record, handle afterwards.
// A rescaled ball gets a new fixture, which ends its touches and begins them again in the next
// step; our engine carries such a touch across the rebuild (one touch, one hit), and so does
// this side: the pairs a rebuild ends and the next step begins again are no new hits.
class BeginRecorder final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override {
    b2Fixture& a = *contact->GetFixtureA();
    b2Fixture& b = *contact->GetFixtureB();
    if (!carried_.empty() && carried_.erase(PairOf(a, b)) > 0) return;  // the same touch, through a new fixture
    if (KindOf(a) == Kind::Ball && KindOf(b) != Kind::Ball) hits.push_back({IndexOf(a), KindOf(b), IndexOf(b)});
    if (KindOf(b) == Kind::Ball && KindOf(a) != Kind::Ball) hits.push_back({IndexOf(b), KindOf(a), IndexOf(a)});
  }
  void EndContact(b2Contact* contact) override {
    if (rebuilding_) carried_.insert(PairOf(*contact->GetFixtureA(), *contact->GetFixtureB()));
  }
  /// Around destroying a ball's fixture for a new size (outside the step).
  void BeginRebuild() { rebuilding_ = true; }
  void EndRebuild() { rebuilding_ = false; }
  /// After each step: the pairs that did not touch again have ended for good.
  void ReleaseCarried() { carried_.clear(); }

  std::vector<Hit> hits;

 private:
  // A fixture pair by the tags of its fixtures, which a rebuilt fixture keeps.
  static std::uint64_t PairOf(b2Fixture& a, b2Fixture& b) {
    const std::uint64_t x = a.GetUserData().pointer, y = b.GetUserData().pointer;
    return x < y ? (x << 32) | y : (y << 32) | x;
  }
  std::unordered_set<std::uint64_t> carried_;
  bool rebuilding_ = false;
};

struct Ball {
  b2Body* body = nullptr;
  b2Fixture* fixture = nullptr;
  float scale = 1.0f;
  int colour = 0;
  float Radius() const { return kBallRadius * scale; }
};

}  // namespace

class BareStress::Scene {
 public:
  Scene() : world_(b2Vec2(0.0f, kGravityY)) {
    world_.SetContactListener(&recorder_);
    AddWalls();
    AddObjects();
    AddBalls();
  }

  void Step() {
    recorder_.hits.clear();
    world_.Step(kStep, kVelocityIterations, kPositionIterations);
    recorder_.ReleaseCarried();
    ++steps_;
    for (const Hit& hit : recorder_.hits) Handle(hit);
    if (steps_ % kRescaleEvery == 0) Rescale(balls_[static_cast<std::size_t>((steps_ / kRescaleEvery - 1) % kBalls)]);
  }

  long long ObjectHits() const { return objectHits_; }
  long long WallHits() const { return wallHits_; }

 private:
  b2Body* StaticBody(b2Vec2 at) {
    b2BodyDef def;
    def.position = at;
    return world_.CreateBody(&def);
  }

  // Every physical input is stated: nothing is left to Box2D's defaults.
  b2FixtureDef Solid(const b2Shape& shape, b2FixtureUserData tag) const {
    // The definition only points at the shape, which must live until CreateFixture has cloned it.
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 0.0f;
    def.friction = kSolidFriction;
    def.restitution = kSolidBounciness;
    def.restitutionThreshold = kRestitutionThreshold;
    def.userData = tag;
    return def;
  }

  void AddWalls() {
    // Half the thickness, as SetAsBox takes half extents. Moving the centres out by t puts the
    // inner faces exactly on the half width and height; the extra 2 * t closes the corners.
    const float t = 0.5f * kWallThickness;
    const b2Vec2 centres[4] = {{0.0f, -kWallHalfHeight - t},
                               {0.0f, kWallHalfHeight + t},
                               {-kWallHalfWidth - t, 0.0f},
                               {kWallHalfWidth + t, 0.0f}};
    const b2Vec2 halves[4] = {{kWallHalfWidth + 2 * t, t},
                              {kWallHalfWidth + 2 * t, t},
                              {t, kWallHalfHeight + 2 * t},
                              {t, kWallHalfHeight + 2 * t}};
    for (int i = 0; i < 4; ++i) {
      b2PolygonShape box;
      box.SetAsBox(halves[i].x, halves[i].y);
      const b2FixtureDef def = Solid(box, Tag(Kind::Wall, i));
      StaticBody(centres[i])->CreateFixture(&def);
    }
  }

  void AddObjects() {
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        // Both the tag's index and the position in objectColours_, so the colours must be pushed
        // in this same order.
        const int k = row * kColumns + column;
        b2Body* body = StaticBody(b2Vec2(ColumnX(column), RowY(row)));
        b2PolygonShape box;
        box.SetAsBox(0.5f * kBoxSize, 0.5f * kBoxSize);
        b2CircleShape circle;
        circle.m_radius = kCircleRadius;
        const b2Shape& shape = (column + row) % 2 == 0 ? static_cast<const b2Shape&>(box) : circle;
        const b2FixtureDef def = Solid(shape, Tag(Kind::Object, k));
        body->CreateFixture(&def);
        objectColours_.push_back(k % kColours);
      }
    }
  }

  void AddBalls() {
    SplitMix64 draw(kSeed);
    for (int b = 0; b < kBalls; ++b) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.bullet = true;
      def.angularDamping = kBallAngularDamping;
      def.linearDamping = 0.0f;
      def.gravityScale = 1.0f;
      def.position.Set(BallStartX(b), kBallStartY);
      // Two named draws fix the order, x before y; as arguments of one call they could be
      // evaluated either way round. The engine half draws in the same order.
      const float vx = draw.Uniform(-kBallSpeedRange, kBallSpeedRange);
      const float vy = draw.Uniform(-kBallSpeedRange, kBallSpeedRange);
      def.linearVelocity.Set(vx, vy);
      Ball ball;
      ball.body = world_.CreateBody(&def);
      ball.colour = b % kColours;
      balls_.push_back(ball);
      // Works on the stored element, since the local ball was already copied and would keep the
      // new fixture pointer to itself.
      AttachBallFixture(balls_.back(), b);
    }
  }

  // Density 0 and the mass set by hand: kBallMass whatever the radius, with the inertia of the
  // shape at density 1 scaled to that mass (the same rule, in the same float steps, as the engine).
  void AttachBallFixture(Ball& ball, int index) {
    b2CircleShape circle;
    circle.m_radius = ball.Radius();
    b2FixtureDef def = Solid(circle, Tag(Kind::Ball, index));
    def.restitution = kBallBounciness;
    def.friction = kBallFriction;
    ball.fixture = ball.body->CreateFixture(&def);
    b2MassData mass;
    mass.mass = kBallMass;
    mass.center.SetZero();
    b2MassData unit;
    circle.ComputeMass(&unit, 1.0f);
    // For radius 0.5 and mass 2, the unit mass is about 0.785 and its inertia 0.098, which scales
    // to 0.25.
    mass.I = unit.I * (kBallMass / unit.mass);
    ball.body->SetMassData(&mass);
  }

  void Rescale(Ball& ball) {
    const int index = IndexOf(*ball.fixture);
    recorder_.BeginRebuild();
    ball.body->DestroyFixture(ball.fixture);
    recorder_.EndRebuild();
    ball.scale *= kRescale;
    AttachBallFixture(ball, index);
  }

  void Handle(const Hit& hit) {
    if (hit.other == Kind::Object) {
      // When several balls hit one object in the same step, the last one recorded gives the
      // colour.
      objectColours_[static_cast<std::size_t>(hit.index)] = balls_[static_cast<std::size_t>(hit.ball)].colour;
      ++objectHits_;
    } else if (hit.other == Kind::Wall) {
      ++wallHits_;
    }
  }

  BeginRecorder recorder_;  // declared before the world, so that it outlives it
  b2World world_;
  std::vector<Ball> balls_;
  std::vector<int> objectColours_;
  long long steps_ = 0;
  long long objectHits_ = 0;
  long long wallHits_ = 0;
};

namespace {
// Kept out of line so that callgrind can count exactly these: --toggle-collect='*TimedBareSteps*'.
[[gnu::noinline, gnu::no_icf]] void TimedBareSteps(BareStress::Scene& scene, int steps) {
  for (int i = 0; i < steps; ++i) scene.Step();
}

// The same body as TimedBareSteps on purpose. Without no_icf the two could be folded into one
// function, and the warm-up would be counted with the timed steps.
[[gnu::noinline, gnu::no_icf]] void WarmUpBare(BareStress::Scene& scene, int steps) {
  for (int i = 0; i < steps; ++i) scene.Step();
}
}  // namespace

BareStress::BareStress() : scene_(std::make_unique<Scene>()) {}
// Defined here because unique_ptr needs the complete Scene to delete it.
BareStress::~BareStress() = default;
void BareStress::WarmUp(int steps) { WarmUpBare(*scene_, steps); }
void BareStress::Steps(int steps) { TimedBareSteps(*scene_, steps); }
long long BareStress::ObjectHits() const { return scene_->ObjectHits(); }
long long BareStress::WallHits() const { return scene_->WallHits(); }

}  // namespace pd::bench
