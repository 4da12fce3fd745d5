#include "engine/render/components/TrailDrawing.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/render/components/RenderAccess.h"

namespace pd::engine {
namespace {

constexpr float kSameSpot = 1e-4f;      // world units: a head on its last point adds nothing
constexpr float kThinnest = 1e-4f;      // world units: a strip that starts at no width still needs one

float WidthAt(const TrailRenderer& trail, float age) {
  return Lerp(trail.startWidth, trail.endWidth, age) * trail.widthMultiplier;
}

TrailPoint Between(const TrailPoint& older, const TrailPoint& newer, float age) {
  const float t = (older.age - age) / (older.age - newer.age);
  return {older.position + (newer.position - older.position) * t, age};
}

// The part of the trail between two ages (young at the head side, old at the tail side),
// oldest first, cut exactly at both ages, with ages renormalised to 0..1 within the part,
// appended to `out` (the draw list's point buffer, so the part is copied only once).
// Ages fall along the list, so the points inside the part are one run found by two binary
// searches and copied whole; only the segments crossing an edge are cut.
void CutBetween(const std::vector<TrailPoint>& points, float young, float old, std::vector<TrailPoint>& out) {
  const std::size_t n = points.size();
  const float span = old - young;
  const auto within = [young, span](TrailPoint p) {
    p.age = span > 0.0f ? (p.age - young) / span : 0.0f;
    return p;
  };
  const auto begin = points.begin();
  const auto inside = std::partition_point(begin, points.end(), [old](const TrailPoint& p) { return p.age > old; });
  const auto past = std::partition_point(inside, points.end(), [young](const TrailPoint& p) { return p.age >= young; });
  const auto lo = static_cast<std::size_t>(inside - begin);
  const auto hi = static_cast<std::size_t>(past - begin);
  if (lo > 0 && lo < n) {  // the segment from the last point older than the part crosses into it
    const TrailPoint& older = points[lo - 1];
    const TrailPoint& newer = points[lo];
    for (const float edge : {old, young})
      if (older.age > edge && edge > newer.age) out.push_back(within(Between(older, newer, edge)));
  }
  out.reserve(out.size() + hi - lo);
  for (auto p = inside; p != past; ++p) out.push_back(within(*p));
  if (hi > lo && hi < n && points[hi - 1].age > young) out.push_back(within(Between(points[hi - 1], points[hi], young)));
}

// One strip per pair of neighbouring stops, so every stop's colour sits at its age.
void AddLayer(DrawList& list, const TrailRenderer& trail, std::span<const TrailMaterial::Stop> stops, float widthScale,
              TrailScratch& scratch) {
  for (std::size_t s = 0; s + 1 < stops.size(); ++s) {
    const TrailMaterial::Stop& young = stops[s];
    const TrailMaterial::Stop& old = stops[s + 1];
    if (old.age <= young.age) continue;
    const std::size_t first = list.trailPoints.size();
    CutBetween(scratch.whole, young.age, old.age, list.trailPoints);
    if (list.trailPoints.size() - first < 2) {
      list.trailPoints.resize(first);
      continue;
    }
    const float headWidth = std::max(WidthAt(trail, young.age) * widthScale, kThinnest);
    TrailDraw draw;
    draw.width = headWidth;
    draw.tailWidthScale = WidthAt(trail, old.age) * widthScale / headWidth;
    draw.headColor = young.color;
    draw.tailColor = old.color;
    draw.sortingOrder = trail.sortingOrder;
    list.AddTrailOfLastPoints(draw, first);
  }
}

/// A longer trail (past kSimplifyFrom points) lets go of the point before its newest when that
/// point lies within kFlat of the line through its neighbours and the span stays short: on a
/// ball's smooth arcs this keeps the drawn path to a fraction of a pixel with far fewer points.
constexpr std::size_t kSimplifyFrom = 64;
constexpr float kFlat = 0.004f;     // world units
constexpr float kLongest = 1.0f;    // world units: spans longer than this are kept as they are

template <class Points>
void DropFlatMiddle(Points& points) {
  const std::size_t n = points.size();
  if (n <= kSimplifyFrom) return;
  const Vec2 a = points[n - 3].position, middle = points[n - 2].position, b = points[n - 1].position;
  const Vec2 span = b - a;
  const float length2 = span.SquaredLength();
  if (length2 > kLongest * kLongest || length2 <= 0.0f) return;
  const Vec2 off = middle - a;
  const float cross = span.x * off.y - span.y * off.x;  // |cross| / |span| is the distance off the line
  const float along = span.x * off.x + span.y * off.y;
  if (cross * cross > kFlat * kFlat * length2 || along < 0.0f || along > length2) return;
  points[n - 2] = points[n - 1];
  points.pop_back();
}

/// Thins the older half of a trail that grew past the cap, every second point dropped (the
/// oldest one kept), so that a trail living for minutes costs a bounded amount per frame.
/// Between bounces a ball's path is smooth, so the coarser old part looks the same.
template <class Points>
void KeepBounded(Points& points) {
  if (points.size() <= kMaxTrailPoints) return;
  const size_t older = points.size() / 2;
  size_t kept = 1;
  for (size_t i = 2; i < older; i += 2) points[kept++] = points[i];
  points.erase(points.begin() + static_cast<std::ptrdiff_t>(kept), points.begin() + static_cast<std::ptrdiff_t>(older));
}

// A dotted layer: round dots along the trail from the head back, `spacing` layer widths apart
// (measured at the head), each in the layer's colour and width at its age.
void AddDots(DrawList& list, const TrailRenderer& trail, const TrailMaterial& material, TrailScratch& scratch) {
  const std::vector<TrailPoint>& points = scratch.whole;
  const float headWidth = WidthAt(trail, 0.0f) * material.widthScale;
  const float step = std::max(material.dotSpacing * headWidth, kThinnest * 10.0f);
  float untilNext = 0.0f;  // distance left to the next dot, walking from the head
  for (std::size_t i = points.size() - 1; i > 0; --i) {
    const TrailPoint& newer = points[i];
    const TrailPoint& older = points[i - 1];
    const float length = (older.position - newer.position).Length();
    float along = untilNext;
    while (along <= length) {
      const float t = length > 0.0f ? along / length : 0.0f;
      const TrailPoint dot{newer.position + (older.position - newer.position) * t, Lerp(newer.age, older.age, t)};
      TrailDraw draw;
      draw.width = std::max(WidthAt(trail, dot.age) * material.widthScale, kThinnest);
      draw.tailWidthScale = 1.0f;
      draw.headColor = draw.tailColor = material.At(dot.age);
      draw.sortingOrder = trail.sortingOrder;
      list.AddTrail(draw, std::span<const TrailPoint>(&dot, 1));
      along += step;
    }
    untilNext = along - length;
  }
}

}  // namespace

void SampleTrail(TrailRenderer& trail, Vec2 position, float dt) {
  auto& points = RenderAccess::PointsOf(trail);
  double& clock = RenderAccess::ClockOf(trail);
  clock += dt;
  // Ages fall along the list: only the points that died are looked at.
  const double time = trail.time;
  const auto alive = std::find_if(points.begin(), points.end(), [&](const auto& p) { return clock + p.ageAtZero <= time; });
  points.erase(points.begin(), alive);
  if (!trail.emitting) return;
  const float spacing = std::max(trail.minVertexDistance, 0.0f);
  if (points.empty() || (position - points.back().position).SquaredLength() >= spacing * spacing) {
    points.push_back({position, -clock});
    DropFlatMiddle(points);
    KeepBounded(points);
  }
}

void AddTrail(DrawList& list, const TrailRenderer& trail, Vec2 head, Color fallback, TrailScratch& scratch) {
  const auto& kept = RenderAccess::PointsOf(trail);
  if (kept.empty() || trail.time <= 0.0f) return;
  const double clock = RenderAccess::ClockOf(trail);
  const double time = trail.time;
  // Appended rather than resized and overwritten: growing would first clear every new point.
  // (Plain loops, not range views: the browser build's older C++ library has no views::transform.)
  scratch.whole.clear();
  scratch.whole.reserve(kept.size() + 1);
  for (const auto& p : kept)
    scratch.whole.push_back({p.position, Clamp01(static_cast<float>((clock + p.ageAtZero) / time))});
  const bool follows = trail.emitting && (head - kept.back().position).SquaredLength() > kSameSpot * kSameSpot;
  if (follows) scratch.whole.push_back({head, 0.0f});  // the head rides on the object
  if (scratch.whole.size() < 2) return;  // a trail that stopped has retracted into its object
  if (trail.materials.empty()) {
    const std::array<TrailMaterial::Stop, 2> fading{{{0.0f, fallback}, {1.0f, fallback.WithAlpha(0.0f)}}};
    AddLayer(list, trail, fading, 1.0f, scratch);
    return;
  }
  for (const TrailMaterial& material : trail.materials) {
    if (material.dotSpacing > 0.0f)
      AddDots(list, trail, material, scratch);
    else
      AddLayer(list, trail, material.stops, material.widthScale, scratch);
  }
}

}  // namespace pd::engine
