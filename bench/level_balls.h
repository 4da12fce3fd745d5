#pragma once
// Moving balls for the level benchmarks: copies of the ball and paint-ball templates spread
// over Level2's canvas, kicked with seeded velocities so that they keep moving.
#include <cstddef>
#include <iterator>
#include <vector>

#include "app/Runtime.h"
#include "engine/scene/TemplateStore.h"
#include "platform/FieldCodecs.h"
#include "platform/Physics2D.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "stress_seed.h"

namespace pd::bench {

inline constexpr int kBudget = 100000;  // bounces: nobody stops within the run
// Ball copies and paint balls, taken in turn.
inline const char* const kTemplates[] = {"Ball0", "PaintBallBlue", "Ball1", "PaintBallGold", "Ball2", "PaintBallGreen"};

/// Writes a field of a behaviour by its registered name, as a scene file or the protocol would.
inline void SetField(SceneObject& object, const char* type, const char* field, const Json& value) {
  Component* component = object.FindComponent(type);
  const FieldInfo* info = component ? component->Type().FindField(field) : nullptr;
  if (!info || !info->set) return;
  struct NoRefs : FieldContext {
    SceneObject* ResolveObject(const Json&) const override { return nullptr; }
    Json DescribeObject(const SceneObject*) const override { return nullptr; }
  } context;
  info->set(*component, value, context);
}

/// The balls of the run, with the size each was launched at.
struct Balls {
  std::vector<Ref<SceneObject>> objects;
  std::vector<Vec3> sizes;  // local scales, by ball
};

/// Every ball that still has a body gets a new seeded velocity: balls come to rest on the
/// canvas in a few seconds, and the benchmark is about moving ones. Unless `shrinking`, each
/// also gets its launch size back: a ball shrinks at every bounce, and in play it stops after
/// a few (the smallest moving ball of the stored plans has a radius of 0.11), while the run's
/// budget would let it shrink to a speck of the smallest collider there is.
inline void Kick(const Balls& balls, SplitMix64& random, bool shrinking) {
  for (std::size_t i = 0; i < balls.objects.size(); ++i) {
    SceneObject* ball = balls.objects[i].Get();
    auto* body = ball ? ball->GetComponent<Rigidbody2D>() : nullptr;
    if (!body) continue;
    body->SetSimulated(true);
    body->SetVelocity({random.Uniform(-12.0f, 12.0f), random.Uniform(-12.0f, 12.0f)});
    if (!shrinking) ball->GetTransform().SetLocalScale(balls.sizes[i]);
  }
}

/// Copies of the ball and paint-ball templates spread over the top of the canvas; after their
/// first frame (their starts) each gets a seeded velocity and a bounce budget nobody spends.
inline Balls Spawn(app::Runtime& runtime, int count, SplitMix64& random, bool shrinking) {
  Balls balls;
  for (int i = 0; i < count; ++i) {
    const char* name = kTemplates[static_cast<size_t>(i) % std::size(kTemplates)];
    const SceneObject& original = engine::TemplateStore::Instance().Get(name);
    const float x = -8.0f + 16.0f * static_cast<float>(i % 20) / 19.0f;
    const float y = 6.0f + 0.8f * static_cast<float>(i / 20);
    balls.objects.emplace_back(&Instantiate(original, {x, y, 0}, 0.0f));
    balls.sizes.push_back(original.GetTransform().LocalScale());
  }
  runtime.Frame(1.0 / 60.0);  // their starts
  for (Ref<SceneObject>& ball : balls.objects) {
    if (!ball) continue;
    SetField(*ball, "BallMotor", "_numberOfBounces", kBudget);
    SetField(*ball, "ExplosionBallParticleMotor", "_numberOfBounces", kBudget);
  }
  Kick(balls, random, shrinking);
  return balls;
}

}  // namespace pd::bench
