// The physics benchmark: the stress scene through our engine (components, behaviours and
// contact reports, as the game uses them) and as bare Box2D in the same binary.
// Run: build/bench/bench_physics [--runs N] [--only bare|engine] (see the README for callgrind).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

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

// Raised by StressBall and zeroed by RunOnce before it builds the scenes, so they cover the
// warm-up and timed steps of one run, just as the bare scene's own counters do.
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
  // Whatever carries neither stress behaviour counts as a wall, so a new kind of object in the
  // scene would need its own test here.
  void OnContactBegin(const Contact2D& contact) override {
    if (auto* object = contact.other->GetComponent<StressObject>()) {
      object->colour = colour;
      ++g_objectHits;
    } else if (!contact.other->GetComponent<StressBall>()) {
      ++g_wallHits;  // ball-ball contacts are no hits, as on the bare side
    }
  }
};

/// An object built inactive, so that its components enter the world with their fields set.
SceneObject& InactiveObject(const char* name, Vec2 at) {
  SceneObject& o = CreateObject(name);
  o.SetActive(false);
  o.GetTransform().SetPosition({at.x, at.y, 0});
  return o;
}

// The engine's twin of BareStress::Scene. Layout, order of creation, random draws and rescale
// turns have to match that class, or the hit totals that main compares drift apart.
class EngineStress {
 public:
  EngineStress() {
    world_.AddSystem(&physics_);
    world_.SwapActiveScene(world_.NewSceneId());
    Physics2D::SetGravity({0, stress::kGravityY});
    Physics2D::SetVelocityIterations(stress::kVelocityIterations);
    Physics2D::SetPositionIterations(stress::kPositionIterations);
    // Read, changed and written back, so that the other settings keep their values.
    auto settings = physics_.Physics().Settings();
    settings.restitutionThreshold = stress::kRestitutionThreshold;
    physics_.Physics().SetSettings(settings);
    // Must equal the frame length that Step passes; otherwise a frame would no longer match one
    // step of the bare world.
    world_.Clock().fixedStep = stress::kStep;
    AddWalls();
    AddObjects();
    AddBalls();
    world_.Frame(0.0f);  // starts run
  }

  void Step() {
    world_.Frame(stress::kStep);  // one frame of exactly one fixed step
    ++steps_;
    // Same turn and same moment as on the bare side, after the step. Only the transform's scale
    // changes here, while the bare half swaps the fixture and sets the mass by hand.
    if (steps_ % stress::kRescaleEvery == 0) {
      SceneObject& ball = *balls_[static_cast<size_t>((steps_ / stress::kRescaleEvery - 1) % stress::kBalls)];
      ball.GetTransform().SetLocalScale(ball.GetTransform().LocalScale() * stress::kRescale);
    }
  }

 private:
  void AddWalls() {
    // Here t is the full thickness and sizes are full extents, where the bare half uses halves.
    // With w = 8, h = 5 and t = 1, the top wall is centred at y = 5.5 and measures 18 by 1, so its
    // inner face lies at y = 5.
    const float w = stress::kWallHalfWidth, h = stress::kWallHalfHeight, t = stress::kWallThickness;
    const Vec2 centres[4] = {{0, -h - t / 2}, {0, h + t / 2}, {-w - t / 2, 0}, {w + t / 2, 0}};
    const Vec2 sizes[4] = {{2 * w + 2 * t, t}, {2 * w + 2 * t, t}, {t, 2 * h + 2 * t}, {t, 2 * h + 2 * t}};
    for (int i = 0; i < 4; ++i) {
      SceneObject& o = InactiveObject("Wall", centres[i]);
      auto& box = o.AddComponent<BoxCollider2D>();
      box.size = sizes[i];
      box.material = solid_;
      o.SetActive(true);
    }
  }

  void AddObjects() {
    for (int row = 0; row < stress::kRows; ++row) {
      for (int column = 0; column < stress::kColumns; ++column) {
        SceneObject& o = InactiveObject("Object", {stress::ColumnX(column), stress::RowY(row)});
        // The same chequered pattern as the bare half: boxes where column + row is even, circles
        // elsewhere.
        if ((column + row) % 2 == 0) {
          auto& box = o.AddComponent<BoxCollider2D>();
          box.size = {stress::kBoxSize, stress::kBoxSize};
          box.material = solid_;
        } else {
          auto& circle = o.AddComponent<CircleCollider2D>();
          circle.radius = stress::kCircleRadius;
          circle.material = solid_;
        }
        o.AddComponent<StressObject>().colour = (row * stress::kColumns + column) % stress::kColours;
        o.SetActive(true);
      }
    }
  }

  void AddBalls() {
    auto material = std::make_shared<PhysicsMaterial2D>("StressBall", stress::kBallBounciness, stress::kBallFriction);
    // Same seed and same order of draws (x, then y, ball by ball) as the bare half, so both sides
    // start with equal velocities.
    bench::SplitMix64 random(stress::kSeed);
    for (int b = 0; b < stress::kBalls; ++b) {
      SceneObject& o = InactiveObject("Ball", {stress::BallStartX(b), stress::kBallStartY});
      auto& body = o.AddComponent<Rigidbody2D>();
      body.bodyType = BodyType::Dynamic;
      body.mass = stress::kBallMass;
      body.gravityScale = 1.0f;
      body.linearDrag = 0.0f;
      body.angularDrag = stress::kBallAngularDamping;
      body.continuous = true;
      auto& collider = o.AddComponent<CircleCollider2D>();
      // Stays at the base radius for the whole run; Step changes the transform's scale instead.
      collider.radius = stress::kBallRadius;
      collider.material = material;
      o.AddComponent<StressBall>().colour = b % stress::kColours;
      const float vx = random.Uniform(-stress::kBallSpeedRange, stress::kBallSpeedRange);
      const float vy = random.Uniform(-stress::kBallSpeedRange, stress::kBallSpeedRange);
      body.SetVelocity({vx, vy});
      o.SetActive(true);
      // Plain pointers, used by every later rescale, so no ball may be destroyed while the scene
      // runs.
      balls_.push_back(&o);
    }
  }

  engine::World world_;
  engine::PhysicsSystem physics_;
  // Initialised with the members, before the constructor's body calls AddWalls and AddObjects,
  // which share this one material.
  std::shared_ptr<PhysicsMaterial2D> solid_ =
      std::make_shared<PhysicsMaterial2D>("StressSolid", stress::kSolidBounciness, stress::kSolidFriction);
  std::vector<SceneObject*> balls_;
  long long steps_ = 0;
};

// Kept out of line so that callgrind can count exactly these: --toggle-collect='*TimedEngineSteps*'.
[[gnu::noinline, gnu::no_icf]] void TimedEngineSteps(EngineStress& scene, int steps) {
  for (int i = 0; i < steps; ++i) scene.Step();
}

// Kept apart from TimedEngineSteps, as on the bare side, so that warm-up steps stay out of
// callgrind's count.
[[gnu::noinline, gnu::no_icf]] void WarmUpEngine(EngineStress& scene, int steps) {
  for (int i = 0; i < steps; ++i) scene.Step();
}

struct Options {
  std::string only;  // "", "bare" or "engine"
  int runs = 5;
};

// An option without its value falls through to the last branch and is refused. Text that is no
// number reads as 0 from atoi, which the lower limit of 1 refuses too.
std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--only" && i + 1 < argc) {
      options.only = argv[++i];
      if (options.only != "bare" && options.only != "engine") return std::nullopt;
    } else if (arg == "--runs" && i + 1 < argc) {
      options.runs = std::atoi(argv[++i]);
      if (options.runs < 1) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// Sorts its own copy, because main pairs the two sides' times by run and needs their order kept.
// The list must not be empty. An even count averages the middle two: 1, 2, 3, 10 gives 2.5.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

template <class Steps>
double SecondsOf(Steps&& steps) {
  const auto start = std::chrono::steady_clock::now();
  steps();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count();
}

// The times gather over the runs, while the hit counts are overwritten and end up as those of the
// last run.
struct Side {
  std::vector<double> secondsPerStep;  // one per run
  long long objectHits = 0;
  long long wallHits = 0;
};

// kBlocks must divide kTimed: 3000 / 10 gives 300 steps a block. A remainder would not be run, yet
// RunOnce still divides the time by kTimed.
constexpr int kWarmup = 100, kTimed = 3000, kBlocks = 10;

/// One run: both scenes are built and warmed up alike, then their timed steps go in blocks
/// that take turns (bare first in even blocks, engine first in odd ones), so that a change of
/// the machine's speed during the run weighs on both sides alike.
void RunOnce(const std::string& only, Side& bare, Side& engine) {
  g_objectHits = g_wallHits = 0;
  // A side that was not asked for stays empty, and both the timing and the results below skip it.
  std::optional<bench::BareStress> bareScene;
  std::optional<EngineStress> engineScene;
  if (only != "engine") {
    bareScene.emplace();
    bareScene->WarmUp(kWarmup);
  }
  if (only != "bare") {
    engineScene.emplace();
    WarmUpEngine(*engineScene, kWarmup);
  }
  double bareSeconds = 0, engineSeconds = 0;
  for (int block = 0; block < kBlocks; ++block) {
    const auto timeBare = [&] {
      if (bareScene) bareSeconds += SecondsOf([&] { bareScene->Steps(kTimed / kBlocks); });
    };
    const auto timeEngine = [&] {
      if (engineScene) engineSeconds += SecondsOf([&] { TimedEngineSteps(*engineScene, kTimed / kBlocks); });
    };
    if (block % 2 == 0) {
      timeBare();
      timeEngine();
    } else {
      timeEngine();
      timeBare();
    }
  }
  if (bareScene) {
    bare.secondsPerStep.push_back(bareSeconds / kTimed);
    // Taken after the last block, so these totals include the warm-up steps, though the time does
    // not.
    bare.objectHits = bareScene->ObjectHits();
    bare.wallHits = bareScene->WallHits();
  }
  if (engineScene) {
    engine.secondsPerStep.push_back(engineSeconds / kTimed);
    engine.objectHits = g_objectHits;
    engine.wallHits = g_wallHits;
  }
}

void Print(const char* side, const Side& s) {
  // Seconds to microseconds: 0.000025 s prints as 25.0.
  std::printf("  %-11s: %8.1f us/step   object hits %lld   wall hits %lld\n", side, Median(s.secondsPerStep) * 1e6,
              s.objectHits, s.wallHits);
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = Parse(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: %s [--runs N] [--only bare|engine]\n", argv[0]);
    return 2;
  }
  pd::RegisterType(pd::TypeOf<StressObject>());
  pd::RegisterType(pd::TypeOf<StressBall>());
  std::printf(
      "physics stress, %d timed steps (%d blocks, the sides taking turns) after %d warm-up steps, median of %d runs\n",
      kTimed, kBlocks, kWarmup, options->runs);
  Side bare, ours;
  for (int run = 0; run < options->runs; ++run) RunOnce(options->only, bare, ours);
  if (!bare.secondsPerStep.empty()) Print("bare Box2D", bare);
  if (!ours.secondsPerStep.empty()) Print("our engine", ours);
  // With one side only there is nothing to compare, and the ratios below would lack a partner.
  if (!options->only.empty()) return 0;
  // Equal hit counts are the check that both sides did the same work; without it the time ratio
  // would mean little. A mismatch ends with status 1 and prints no ratio.
  if (bare.objectHits != ours.objectHits || bare.wallHits != ours.wallHits) {
    std::fprintf(stderr,
                 "the two sides did not simulate the same world: object hits %lld / %lld, wall hits %lld / %lld "
                 "(bare / engine)\n",
                 bare.objectHits, ours.objectHits, bare.wallHits, ours.wallHits);
    return 1;
  }
  // Each run's ratio compares blocks that took turns, so the machine's drift cancels in it.
  std::vector<double> ratios;
  // Both lists have one entry per run here, since neither side was left out, so the same index
  // means the same run.
  for (size_t run = 0; run < ours.secondsPerStep.size(); ++run)
    ratios.push_back(ours.secondsPerStep[run] / bare.secondsPerStep[run]);
  std::printf("  engine / bare = %.3f (time, median of the %d runs' ratios)\n", Median(ratios), options->runs);
  return 0;
}
