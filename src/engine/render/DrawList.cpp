/*
 * Fills and reads one frame's lists. A trail's points are either a range of the shared trailPoints
 * or a view of points kept elsewhere, while the particles of a run become drawable ones when
 * visited. The copying readers use the same visitors as the frame, so they return what is drawn.
 */
#include "engine/render/DrawList.h"

namespace pd::engine {

void DrawList::Clear() {
  sprites.clear();
  trails.clear();
  trailPoints.clear();
  particles.clear();
  particleRuns.clear();
  texts.clear();
  ui.clear();
}

void DrawList::AddTrail(TrailDraw trail, std::span<const TrailPoint> points) {
  // Taken before the insert below, so the index names this trail's first point; values set by the
  // caller are overwritten.
  trail.firstPoint = trailPoints.size();
  trail.pointCount = points.size();
  trailPoints.insert(trailPoints.end(), points.begin(), points.end());
  trails.push_back(trail);
}

void DrawList::AddTrailPart(TrailDraw trail, const TrailPart& part) {
  trail.firstPoint = trail.pointCount = 0;
  trail.viewsTrail = true;
  trail.part = part;
  trails.push_back(trail);
}

ParticleDraw DrawList::DrawOf(const ParticleRun& run, const RenderAccess::Particle& p) {
  // A lifetime of 0 counts as fully aged, avoiding a division by zero. At age 1 of 4 with
  // endSizeScale 0.5, size scales by 0.875.
  const float t = p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
  ParticleDraw draw;
  draw.position = p.position;
  draw.size = p.size * Lerp(1.0f, run.endSizeScale, t);
  draw.color = run.fadeOut ? p.color.WithAlpha(p.color.a * (1.0f - t)) : p.color;
  draw.rotation = p.rotation;
  draw.shape = run.shape;
  return draw;
}

std::vector<ParticleDraw> DrawList::AllParticles() const {
  std::vector<ParticleDraw> all;
  VisitParticles([&all](const ParticleDraw& particle) { all.push_back(particle); });
  return all;
}

std::vector<TrailPoint> DrawList::PointsOf(const TrailDraw& trail) const {
  std::vector<TrailPoint> points;
  VisitPointsOf(trail, [&points](const TrailPoint& point) { points.push_back(point); });
  return points;
}

std::span<const TrailPoint> DrawList::OwnPointsOf(const TrailDraw& trail) const {
  // Subtracting cannot wrap after the first test, while adding the two could overflow.
  if (trail.firstPoint > trailPoints.size() || trail.pointCount > trailPoints.size() - trail.firstPoint) {
    return {};
  }
  return std::span<const TrailPoint>(trailPoints).subspan(trail.firstPoint, trail.pointCount);
}

}  // namespace pd::engine
