/*
 * Keeps the points of all trails in one shared array, with each trail holding only a start index
 * and a count into it.
 */
#include "engine/render/DrawList.h"

namespace pd::engine {

void DrawList::Clear() {
  sprites.clear();
  trails.clear();
  trailPoints.clear();
  particles.clear();
  texts.clear();
  ui.clear();
}

void DrawList::AddTrail(TrailDraw trail, std::span<const TrailPoint> points) {
  trail.firstPoint = trailPoints.size();
  trail.pointCount = points.size();
  trailPoints.insert(trailPoints.end(), points.begin(), points.end());
  trails.push_back(trail);
}

void DrawList::AddTrailOfLastPoints(TrailDraw trail, std::size_t first) {
  trail.firstPoint = first;
  trail.pointCount = trailPoints.size() - first;
  trails.push_back(trail);
}

std::span<const TrailPoint> DrawList::PointsOf(const TrailDraw& trail) const {
  // Comparing the count with what is left after firstPoint avoids the sum firstPoint + pointCount,
  // which could wrap around and pass the test.
  if (trail.firstPoint > trailPoints.size() || trail.pointCount > trailPoints.size() - trail.firstPoint) {
    return {};
  }
  return std::span<const TrailPoint>(trailPoints).subspan(trail.firstPoint, trail.pointCount);
}

}  // namespace pd::engine
