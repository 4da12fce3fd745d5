#pragma once
// Moving balls for the level benchmarks: copies of the ball and paint-ball templates spread
// over Level2's canvas, kicked with seeded velocities so that they keep moving.
#include <cmath>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/scene/TemplateStore.h"
#include "platform/FieldCodecs.h"
#include "platform/Layers.h"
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

// Where the balls start: a grid of 16/19 m by 0.8 m over Level2's canvas (inside its walls,
// floor and ceiling). The first kBlockRows rows of 20 sit in the block above the middle of the
// canvas; the balls beyond them take the free cells of the rest of the canvas, row by row from
// the top, so that every ball starts in the level (stacked higher, the rows of a large count
// would start above the canvas's ceiling and play on its roof).
inline constexpr float kColumn = 16.0f / 19.0f, kRow = 0.8f;
inline constexpr int kBlockColumns = 20, kBlockRows = 11;   // x -8 to 8, y 6 to 14
inline constexpr int kFirstColumn = -19, kLastColumn = 38;  // x -24 to 24
inline constexpr int kFirstRow = -23;                       // y -12.4

inline Vec3 CellAt(int column, int row) {
  return {-8.0f + kColumn * static_cast<float>(column), 6.0f + kRow * static_cast<float>(row), 0.0f};
}

/// True when no solid collider holds the cell's middle or a point of the ring of `clearance`
/// around it (triggers do not count: balls pass through them).
inline bool CellIsFree(Vec3 cell, float clearance) {
  constexpr int kRing = 12;
  for (int i = 0; i <= kRing; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kRing;
    const Vec2 at = i == kRing ? Vec2{cell.x, cell.y}
                               : Vec2{cell.x + clearance * std::cos(angle), cell.y + clearance * std::sin(angle)};
    const Physics2D::RayHit hit = Physics2D::Raycast(at, {0.0f, 0.0f}, 0.0f, Layers::kAll);
    if (hit && !hit.collider->isTrigger.Get()) return false;
  }
  return true;
}

/// The start of each of `count` balls: the block's cells first, then the free cells outside it.
inline std::vector<Vec3> StartCells(int count) {
  std::vector<Vec3> cells;
  for (int i = 0; i < count && i < kBlockColumns * kBlockRows; ++i)
    cells.push_back(CellAt(i % kBlockColumns, i / kBlockColumns));
  for (int row = kBlockRows - 1; row >= kFirstRow && static_cast<int>(cells.size()) < count; --row) {
    for (int column = kFirstColumn; column <= kLastColumn && static_cast<int>(cells.size()) < count; ++column) {
      const bool inBlock = column >= 0 && column < kBlockColumns && row >= 0;
      if (!inBlock && CellIsFree(CellAt(column, row), 0.6f)) cells.push_back(CellAt(column, row));
    }
  }
  if (static_cast<int>(cells.size()) < count)
    throw std::runtime_error("Level2's canvas has free cells for " + std::to_string(cells.size()) + " balls, not " +
                             std::to_string(count));
  return cells;
}

/// Copies of the ball and paint-ball templates over the canvas (see StartCells); after their
/// first frame (their starts) each gets a seeded velocity and a bounce budget nobody spends.
inline Balls Spawn(app::Runtime& runtime, int count, SplitMix64& random, bool shrinking) {
  Balls balls;
  const std::vector<Vec3> cells = StartCells(count);
  for (int i = 0; i < count; ++i) {
    const char* name = kTemplates[static_cast<size_t>(i) % std::size(kTemplates)];
    const SceneObject& original = engine::TemplateStore::Instance().Get(name);
    balls.objects.emplace_back(&Instantiate(original, cells[static_cast<size_t>(i)], 0.0f));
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
