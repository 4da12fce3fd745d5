// The physics benchmark: the stress scene through our engine (components, behaviours and
// contact reports, as the game uses them) and as bare Box2D in the same binary.
// Run: build/bench/bench_physics
#include <chrono>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "physics_bare.h"
#include "platform/Behaviour.h"
#include "platform/Physics2D.h"
#include "platform/World.h"
#include "stress_seed.h"

namespace {

using namespace pd;
namespace stress = pd::bench::stress;

long long g_objectHits = 0;
long long g_wallHits = 0;

/// A canvas object: takes the colour of the ball that touches it.
class StressObject : public BehaviourOf<StressObject> {
 public:
  static constexpr const char* kTypeName = "StressObject";
  int colour = 0;
};

class StressBall : public BehaviourOf<StressBall> {
 public:
  static constexpr const char* kTypeName = "StressBall";
  int colour = 0;
  void OnContactBegin(const Contact2D& contact) override {
    if (auto* object = contact.other->GetComponent<StressObject>()) {
      object->colour = colour;
      ++g_objectHits;
    } else {
      ++g_wallHits;
    }
  }
};

struct EngineResult {
  double secondsPerStep = 0;
};

EngineResult RunEngineStress(int warmupSteps, int timedSteps) {
  engine::World world;
  engine::PhysicsSystem physics;
  world.AddSystem(&physics);
  world.SwapActiveScene(world.NewSceneId());
  Physics2D::SetGravity({0, stress::kGravityY});
  world.Clock().fixedStep = stress::kStep;

  auto wall = [](Vec2 at, Vec2 size) {
    SceneObject& o = CreateObject("Wall");
    o.GetTransform().SetPosition({at.x, at.y, 0});
    o.AddComponent<BoxCollider2D>().size = size;
  };
  const float w = stress::kWallHalfWidth, h = stress::kWallHalfHeight, t = stress::kWallThickness;
  wall({0, -h - t / 2}, {2 * w + 2 * t, t});
  wall({0, h + t / 2}, {2 * w + 2 * t, t});
  wall({-w - t / 2, 0}, {t, 2 * h});
  wall({w + t / 2, 0}, {t, 2 * h});
  for (int row = 0; row < stress::kRows; ++row) {
    for (int column = 0; column < stress::kColumns; ++column) {
      SceneObject& o = CreateObject("Object");
      const float x = -stress::kGridHalfWidth + 2 * stress::kGridHalfWidth * column / (stress::kColumns - 1);
      const float y = -stress::kGridHalfHeight + 2 * stress::kGridHalfHeight * row / (stress::kRows - 1);
      o.GetTransform().SetPosition({x, y, 0});
      if ((column + row) % 2 == 0)
        o.AddComponent<BoxCollider2D>().size = {stress::kBoxSize, stress::kBoxSize};
      else
        o.AddComponent<CircleCollider2D>().radius = stress::kCircleRadius;
      o.AddComponent<StressObject>().colour = (row * stress::kColumns + column) % stress::kColours;
    }
  }
  auto material = std::make_shared<PhysicsMaterial2D>("StressBall", stress::kBallBounciness, stress::kBallFriction);
  bench::SplitMix64 random(stress::kSeed);
  std::vector<SceneObject*> balls;
  for (int b = 0; b < stress::kBalls; ++b) {
    SceneObject& o = CreateObject("Ball");
    o.GetTransform().SetPosition({-20.0f + 40.0f * b / (stress::kBalls - 1), stress::kBallStartY, 0});
    auto& body = o.AddComponent<Rigidbody2D>();
    body.mass = stress::kBallMass;
    auto& collider = o.AddComponent<CircleCollider2D>();
    collider.radius = stress::kBallRadius;
    collider.material = material;
    o.AddComponent<StressBall>().colour = b % stress::kColours;
    const float vx = random.Uniform(-stress::kBallSpeedRange, stress::kBallSpeedRange);
    const float vy = random.Uniform(-stress::kBallSpeedRange, stress::kBallSpeedRange);
    body.SetVelocity({vx, vy});
    balls.push_back(&o);
  }
  world.Frame(0.0f);  // starts run

  int step = 0;
  auto one = [&] {
    world.Frame(stress::kStep);  // one frame of exactly one fixed step
    ++step;
    if (step % stress::kRescaleEvery == 0) {
      SceneObject& ball = *balls[static_cast<size_t>((step / stress::kRescaleEvery - 1) % stress::kBalls)];
      ball.GetTransform().SetLocalScale(ball.GetTransform().LocalScale() * stress::kRescale);
    }
  };
  for (int i = 0; i < warmupSteps; ++i) one();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < timedSteps; ++i) one();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return {elapsed.count() / timedSteps};
}

}  // namespace

int main() {
  constexpr int kWarmup = 100, kTimed = 3000;
  pd::RegisterType(pd::TypeOf<StressObject>());
  pd::RegisterType(pd::TypeOf<StressBall>());
  const auto bare = pd::bench::RunBareStress(kWarmup, kTimed);
  const auto ours = RunEngineStress(kWarmup, kTimed);
  std::printf("physics stress, %d timed steps after %d warm-up steps\n", kTimed, kWarmup);
  std::printf("  bare Box2D : %8.1f us/step   object hits %lld   wall hits %lld\n", bare.secondsPerStep * 1e6,
              bare.ballObjectHits, bare.wallHits);
  std::printf("  our engine : %8.1f us/step   object hits %lld   wall hits %lld\n", ours.secondsPerStep * 1e6,
              g_objectHits, g_wallHits);
  std::printf("  engine / bare = %.2f\n", ours.secondsPerStep / bare.secondsPerStep);
  return 0;
}
