#pragma once
// A fading ribbon behind a moving object. Every frame the object's world position is sampled
// (a new point once it moved minVertexDistance); a point lives `time` seconds of game time.
#include <cstddef>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace pd {

/// One coloured layer of a trail: its colour along the trail's age, 0 at the head (newest)
/// to 1 at the tail, and its width against the trail's.
/// In files: {"head": C, "tail": C, "width": W} (tail defaults to the head, transparent),
/// {"gradient": [C, C, ...] or [[AGE, C], ...], "width": W}, or a bare colour C; either
/// object may add "dots": SPACING for a dotted layer.
struct TrailMaterial {
  struct Stop {
    float age = 0.0f;  ///< 0 (head) .. 1 (tail)
    Color color{};
    bool operator==(const Stop&) const = default;
  };
  std::vector<Stop> stops{{0.0f, {1.0f, 1.0f, 1.0f, 1.0f}}, {1.0f, {1.0f, 1.0f, 1.0f, 0.0f}}};  ///< by age, first at 0, last at 1
  float widthScale = 1.0f;  ///< this layer's width over the trail's width
  /// 0: a continuous ribbon; more: a row of round dots instead, this many of the layer's
  /// widths apart from centre to centre, the first on the head.
  float dotSpacing = 0.0f;

  /// A two-colour material.
  static TrailMaterial HeadTail(Color head, Color tail, float widthScale = 1.0f);
  /// The colour at an age 0..1 (clamped) along the trail.
  Color At(float age) const;
  bool operator==(const TrailMaterial&) const = default;
};

/// Read from any of the forms above; written as head and tail when it has two stops.
const ValueCodec& FieldCodecOf(std::type_identity<TrailMaterial>);

class TrailRenderer : public Registered<TrailRenderer, Component> {
 public:
  static constexpr const char* kTypeName = "TrailRenderer";

  float time = 0.5f;               ///< seconds of game time a sampled point lives
  float widthMultiplier = 1.0f;    ///< times both widths (the win widens every ball's trail with it)
  float startWidth = 0.5f;         ///< world units at the head, before the multiplier
  float endWidth = 0.0f;           ///< world units at the tail, before the multiplier
  float minVertexDistance = 0.1f;  ///< world units the object moves before a new point is kept
  /// The layers, drawn in order (the first is the main one, at the bottom); empty: the colour
  /// of the object's sprite, fading out. "sharedMaterials" in the game is this whole list.
  std::vector<TrailMaterial> materials;
  int sortingOrder = 0;            ///< rendering order, shared with sprites (higher on top)
  bool emitting = true;            ///< false: no new points and no head on the object; the kept ones age out

  /// Forgets every point (a teleported object starts a fresh trail).
  void Clear() { points_.clear(); }
  /// The number of kept points (the head, which follows the object, is not one).
  std::size_t PointCount() const { return points_.size(); }

  static void Describe(Fields<TrailRenderer>& f) {
    f.Field("time", &TrailRenderer::time, Between(0.0f, 3600.0f))
        .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance, AboveUpTo(0.0f, 1000.0f))
        .Field("materials", &TrailRenderer::materials)
        .Field("sortingOrder", &TrailRenderer::sortingOrder)
        .Field("emitting", &TrailRenderer::emitting);
    f.Property<std::vector<TrailMaterial>>(
        "sharedMaterials", [](const TrailRenderer& t) { return t.materials; },
        [](TrailRenderer& t, std::vector<TrailMaterial> m) { t.materials = std::move(m); });
  }

 private:
  friend struct RenderAccess;
  // A point's age is never stored: it is the trail's clock less the clock at the point's
  // birth, so a frame does not touch every kept point to age it.
  struct Point {
    Vec2 position{};          // world units
    double ageAtZero = 0.0;   // its age when the clock read 0 (minus the clock at its birth)
  };
  std::vector<Point> points_;  // oldest first
  double clock_ = 0.0;         // seconds of game time the trail has been sampled
};

}  // namespace pd
