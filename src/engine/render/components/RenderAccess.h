#pragma once
// The engine's view of the private state of the render components (kept points, particles).
#include <vector>

#include "platform/ParticleEffect.h"
#include "platform/TrailRenderer.h"

namespace pd {

struct RenderAccess {
  using TrailPoint = TrailRenderer::Point;
  using Particle = ParticleEffect::Particle;

  static std::vector<TrailPoint>& PointsOf(TrailRenderer& trail) { return trail.points_; }
  static const std::vector<TrailPoint>& PointsOf(const TrailRenderer& trail) { return trail.points_; }
  /// Seconds of game time the trail has been sampled; a point's age is this plus its ageAtZero.
  static double& ClockOf(TrailRenderer& trail) { return trail.clock_; }
  static double ClockOf(const TrailRenderer& trail) { return trail.clock_; }
  static const std::vector<Particle>& ParticlesOf(const ParticleEffect& effect) { return effect.particles_; }
  /// Moves an effect on by `dt` seconds of game time.
  static void Advance(ParticleEffect& effect, float dt) { effect.Advance(dt); }
};

}  // namespace pd
