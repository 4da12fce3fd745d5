/*
 * Drives the demo scene: a routine drops copies of the template balls at intervals, and each ball
 * paints obstacles and splashes on contact. The routine and the button share DropNext and its
 * spawned counter, so balls dropped by hand use up the routine's count.
 */
#include "app/demo/DemoBehaviours.h"

#include "platform/Physics2D.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace pd::app {

void DemoBall::OnContactBegin(const Contact2D& contact) {
  ++hits;
  const auto* own = Object().GetComponent<SpriteRenderer>();
  if (auto* other = contact.other->GetComponent<SpriteRenderer>(); other && own && contact.other->CompareTag("Obstacle"))
    other->color = own->color;
  if (splash) splash->Play();
}

void DemoSpawner::OnStart() {
  ++starts;
  StartRoutine(Drop());
}

// Waits before each drop, so the first ball comes one interval after the start.
Routine DemoSpawner::Drop() {
  while (spawned < count && !balls.empty()) {
    co_await WaitSeconds(interval);
    DropNext();
  }
}

void DemoSpawner::DropNext() {
  if (balls.empty()) return;
  const Ref<SceneObject>& original = balls[static_cast<size_t>(spawned) % balls.size()];
  if (!original) return;
  // Cycles through five places, at x offsets -4, -2, 0, 2 and 4.
  const Vec3 at = GetTransform().Position() + Vec3{static_cast<float>(spawned % 5) * 2.0f - 4.0f, 0, 0};
  SceneObject& ball = Instantiate(*original, at, 0.0f);
  // Varies the sideways speed without randomness: balls 0, 1, 2 and 3 get -5, 2, -2 and 5.
  if (auto* body = ball.GetComponent<Rigidbody2D>())
    body->SetVelocity({static_cast<float>((spawned * 7) % 11) - 5.0f, 2.0f});
  ++spawned;
}

void DemoSpawner::DropOne() { DropNext(); }

// The curve passes through the three speeds wanted: at 0.5 it gives 0.25 + 0.625 + 0.125 = 1.
void DemoSpawner::SetSpeed(float value) { Time::SetTimeScale(0.25f + 1.25f * value + 0.5f * value * value); }

void RegisterDemoTypes() {
  RegisterType(TypeOf<DemoBall>());
  RegisterType(TypeOf<DemoSpawner>());
}

}  // namespace pd::app
