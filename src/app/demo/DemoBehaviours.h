#pragma once
// The behaviours of the demo scene (content/scenes/Demo.json): balls that paint what they
// touch and splash, and a spawner whose routine drops a new ball now and then. The demo shows
// the engine at work before the game's own scenes exist, and its counters let the end-to-end
// tests watch the lifecycle and routines.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/ParticleEffect.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"

namespace pd::app {

/// Paints every sprite it touches in its own colour and plays its splash.
class DemoBall : public BehaviourOf<DemoBall> {
 public:
  static constexpr const char* kTypeName = "DemoBall";
  Ref<ParticleEffect> splash;
  int hits = 0;
  static void Describe(Fields<DemoBall>& f) { f.Field("splash", &DemoBall::splash).Field("hits", &DemoBall::hits); }
  void OnContactBegin(const Contact2D& contact) override;
};

/// Drops copies of its ball templates, one colour after another, every `interval` seconds of
/// game time until `count` balls are out.
class DemoSpawner : public BehaviourOf<DemoSpawner> {
 public:
  static constexpr const char* kTypeName = "DemoSpawner";
  std::vector<Ref<SceneObject>> balls;
  float interval = 0.6f;  // seconds of game time
  int count = 12;
  int spawned = 0;
  int wakes = 0, enables = 0, starts = 0;
  static void Describe(Fields<DemoSpawner>& f) {
    f.Field("balls", &DemoSpawner::balls)
        .Field("interval", &DemoSpawner::interval)
        .Field("count", &DemoSpawner::count)
        .Field("spawned", &DemoSpawner::spawned)
        .Field("wakes", &DemoSpawner::wakes)
        .Field("enables", &DemoSpawner::enables)
        .Field("starts", &DemoSpawner::starts);
    f.Operation("DropOne", &DemoSpawner::DropOne).Operation("SetSpeed", &DemoSpawner::SetSpeed);
  }
  /// Drops one more ball at once (the demo's button).
  void DropOne();
  /// Game speed from a scroll bar: 0 → a quarter, 0.5 → normal, 1 → double.
  void SetSpeed(float value);
  void OnWake() override { ++wakes; }
  void OnEnable() override { ++enables; }
  void OnStart() override;

 private:
  Routine Drop();
  void DropNext();
};

void RegisterDemoTypes();

}  // namespace pd::app
