#pragma once
// A strip of a trail read straight from the points its component keeps: a point's age is worked
// out as it is read, and the part between two ages is cut as it is walked, so that building a
// frame's list neither copies a trail's points nor touches each of them to age it.
#include <algorithm>
#include <cstddef>
#include <span>

#include "engine/render/components/RenderAccess.h"
#include "platform/Math.h"

namespace pd::engine {

/// One sampled position of a trail.
struct TrailPoint {
  Vec2 position{};   ///< world units
  float age = 0.0f;  ///< 0 at the head (newest) .. 1 at the tail (about to vanish)
};

/// A trail's point as its component keeps it: its age is the trail's clock plus ageAtZero.
using KeptTrailPoint = RenderAccess::TrailPoint;

/// The part of a trail between two of its ages, seen through the trail's kept points. Valid
/// while those points are: until the trail next samples its object or goes.
struct TrailPart {
  std::span<const KeptTrailPoint> kept;  ///< oldest first
  double clock = 0.0;                    ///< the trail's clock (seconds) the ages are read at
  double time = 1.0;                     ///< seconds a point lives, above 0
  Vec2 head{};                           ///< a last point at age 0, on the object, when withHead
  bool withHead = false;
  float young = 0.0f;  ///< the part's age at its head side, 0..1
  float old = 1.0f;    ///< at its tail side, above young

  std::size_t Size() const { return kept.size() + (withHead ? 1 : 0); }
  /// The trail's point `i` (oldest first) with its age 0..1 in the whole trail.
  TrailPoint At(std::size_t i) const {
    if (i == kept.size()) return {head, 0.0f};
    return {kept[i].position, Clamp01(static_cast<float>((clock + kept[i].ageAtZero) / time))};
  }
};

namespace trail_part {

// Where the part lies along the trail: ages fall along the points, so the points inside it
// are one run [lo, hi) found by two binary searches; only the segments crossing an edge are cut.
struct Cut {
  std::size_t lo = 0, hi = 0;
  bool oldEdge = false;    // the segment into the run crosses the old edge: a cut point there
  bool youngEdge = false;  // ... crosses the young edge as well (the part lies within one segment)
  bool tailEdge = false;   // the segment out of the run crosses the young edge
};

inline Cut CutOf(const TrailPart& part) {
  const std::size_t n = part.Size();
  const auto firstWhere = [&part](std::size_t from, std::size_t to, auto&& beyond) {
    while (from < to) {  // the first index whose point is not beyond, ages falling along the list
      const std::size_t middle = from + (to - from) / 2;
      if (beyond(part.At(middle).age))
        from = middle + 1;
      else
        to = middle;
    }
    return from;
  };
  Cut cut;
  // Ages lie in 0..1: a part from the head or to the tail needs no search at that end.
  cut.lo = part.old >= 1.0f ? 0 : firstWhere(0, n, [&part](float age) { return age > part.old; });
  cut.hi = part.young <= 0.0f ? n : firstWhere(cut.lo, n, [&part](float age) { return age >= part.young; });
  if (cut.lo > 0 && cut.lo < n) {
    const float older = part.At(cut.lo - 1).age, newer = part.At(cut.lo).age;
    cut.oldEdge = older > part.old && part.old > newer;
    cut.youngEdge = older > part.young && part.young > newer;
  }
  cut.tailEdge = cut.hi > cut.lo && cut.hi < n && part.At(cut.hi - 1).age > part.young;
  return cut;
}

inline TrailPoint Between(const TrailPoint& older, const TrailPoint& newer, float age) {
  const float t = (older.age - age) / (older.age - newer.age);
  return {older.position + (newer.position - older.position) * t, age};
}

}  // namespace trail_part

/// The number of points VisitTrailPart hands out.
inline std::size_t TrailPartSize(const TrailPart& part) {
  const trail_part::Cut cut = trail_part::CutOf(part);
  return (cut.hi - cut.lo) + (cut.oldEdge ? 1 : 0) + (cut.youngEdge ? 1 : 0) + (cut.tailEdge ? 1 : 0);
}

/// Calls visit(TrailPoint) on the part's points, oldest first, cut exactly at both of its ages,
/// each age renormalised to 0..1 within the part.
template <class Visit>
void VisitTrailPart(const TrailPart& part, Visit&& visit) {
  using trail_part::Between;
  const trail_part::Cut cut = trail_part::CutOf(part);
  const float span = part.old - part.young;
  const auto within = [&part, span](TrailPoint p) {
    p.age = span > 0.0f ? (p.age - part.young) / span : 0.0f;
    return p;
  };
  if (cut.oldEdge || cut.youngEdge) {
    const TrailPoint older = part.At(cut.lo - 1), newer = part.At(cut.lo);
    if (cut.oldEdge) visit(within(Between(older, newer, part.old)));
    if (cut.youngEdge) visit(within(Between(older, newer, part.young)));
  }
  for (std::size_t i = cut.lo; i < cut.hi; ++i) visit(within(part.At(i)));
  if (cut.tailEdge) visit(within(Between(part.At(cut.hi - 1), part.At(cut.hi), part.young)));
}

}  // namespace pd::engine
