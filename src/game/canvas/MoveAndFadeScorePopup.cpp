// A score popup glides toward the score's corner of the canvas and shrinks away.
#include "canvas/MoveAndFadeScorePopup.h"

#include <cmath>
#include <numbers>

#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace pindrelle {

namespace {
constexpr pd::Vec3 kTarget{10.0f, 13.0f, 0.0f};  // world
constexpr float kGlideRate = 1.3f;               // per second of game time
constexpr pd::Vec3 kShrink{0.7f, 0.7f, 0.0f};    // scale per second, times kShrinkRate
constexpr float kShrinkRate = 0.6f;
constexpr float kSmallestScale = 0.1f;

// A step along the object's own axes, in world terms (objects rotate about z only).
pd::Vec3 AlongOwnAxes(pd::Vec3 step, float rotationDegrees) {
  const float r = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {step.x * c - step.y * s, step.x * s + step.y * c, step.z};
}
}  // namespace

void MoveAndFadeScorePopup::Describe(pd::Fields<MoveAndFadeScorePopup>&) {}

void MoveAndFadeScorePopup::OnFrame() {
  GlideTowardTarget();
  Shrink();
  if (GetTransform().LocalScale().x < kSmallestScale) pd::Destroy(Object());
}

void MoveAndFadeScorePopup::GlideTowardTarget() const {
  pd::Transform& t = GetTransform();
  const pd::Vec3 step = (kTarget - t.Position()) * (pd::Time::DeltaTime() * kGlideRate);
  t.SetPosition(t.Position() + AlongOwnAxes(step, t.Rotation()));
}

void MoveAndFadeScorePopup::Shrink() const {
  pd::Transform& t = GetTransform();
  t.SetLocalScale(t.LocalScale() - kShrink * (pd::Time::DeltaTime() * kShrinkRate));
}

}  // namespace pindrelle
