#pragma once
// Trails: sampling the object's path each frame, and turning the kept points into the draw
// list's strips, one per material layer (a gradient of several stops becomes several strips).
#include <cstddef>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/TrailRenderer.h"

namespace pd::engine {

/// The most points a trail keeps: past it the older half is thinned (see SampleTrail).
inline constexpr std::size_t kMaxTrailPoints = 1024;

/// Moves the trail's clock on by `dt` seconds of game time (a point's age is read from it, so
/// no point is touched to age it), drops the points older than `time`, and keeps `position`
/// (world units) when the trail emits and it lies minVertexDistance from the last.
/// A trail never holds more than kMaxTrailPoints points: the older half is thinned past it.
void SampleTrail(TrailRenderer& trail, Vec2 position, float dt);

/// Working space of AddTrail's dotted layers, kept between calls so a frame allocates nothing.
struct TrailScratch {
  std::vector<TrailPoint> whole;  ///< the trail, oldest first, ages 0..1
};

/// Appends the trail's strips, the head at `head` (the object's world position) while it
/// emits. `fallback` is the colour of a trail without materials. A ribbon's strips view the
/// trail's kept points (see TrailPart); only a dotted layer's dots are points of their own.
void AddTrail(DrawList& list, const TrailRenderer& trail, Vec2 head, Color fallback, TrailScratch& scratch);

}  // namespace pd::engine
