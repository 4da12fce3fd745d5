#include "engine/box2d_world/FixtureShapes.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/box2d_world/B2Convert.h"
#include "engine/box2d_world/ConvexPieces.h"

namespace pd::engine {
namespace {

bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

[[noreturn]] void Reject(const char* what, const std::string& why) {
  throw std::invalid_argument(std::string(what) + " collider: " + why);
}

float Area(const std::vector<Vec2>& ring) {
  float twice = 0.0f;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Vec2 a = ring[i], b = ring[(i + 1) % ring.size()];
    twice += a.x * b.y - a.y * b.x;
  }
  return 0.5f * std::fabs(twice);
}

// Box2D welds corners closer than half a slop and asserts when too few are left: weld first
// (a little more eagerly) so that what it receives is already clean.
std::vector<Vec2> Welded(const std::vector<Vec2>& piece) {
  std::vector<Vec2> kept;
  for (const Vec2 p : piece) {
    bool unique = true;
    for (const Vec2 q : kept) unique = unique && (p - q).Length() >= b2_linearSlop;
    if (unique) kept.push_back(p);
  }
  return kept;
}

std::vector<FixtureShape> Build(const CircleShape& circle) {
  if (!IsFinite(circle.center)) Reject("circle", "its centre is not a finite number");
  if (!std::isfinite(circle.radius) || circle.radius <= 0.0f) {
    Reject("circle", "radius must be above 0, got " + std::to_string(circle.radius));
  }
  b2CircleShape shape;
  shape.m_p = ToB2(circle.center);
  shape.m_radius = circle.radius;
  return {shape};
}

std::vector<FixtureShape> Build(const BoxShape& box) {
  if (!IsFinite(box.center) || !IsFinite(box.size) || !std::isfinite(box.angle)) {
    Reject("box", "its centre, size or angle is not a finite number");
  }
  if (box.size.x <= 0.0f || box.size.y <= 0.0f || box.size.x * box.size.y < kMinArea) {
    Reject("box",
           "size must enclose some area, got " + std::to_string(box.size.x) + " x " + std::to_string(box.size.y));
  }
  b2PolygonShape shape;
  shape.SetAsBox(0.5f * box.size.x, 0.5f * box.size.y, ToB2(box.center), Radians(box.angle));
  return {shape};
}

std::vector<FixtureShape> Build(const PolygonShape& polygon) {
  std::vector<FixtureShape> shapes;
  for (const std::vector<Vec2>& piece : ConvexPieces(polygon.points)) {
    const std::vector<Vec2> corners = Welded(piece);
    if (corners.size() < 3 || Area(corners) < kMinArea) continue;  // a sliver adds nothing
    std::vector<b2Vec2> points;
    for (const Vec2 p : corners) points.push_back(ToB2(p));
    b2PolygonShape shape;
    shape.Set(points.data(), static_cast<int32>(points.size()));
    shapes.emplace_back(shape);
  }
  if (shapes.empty()) Reject("polygon", "every piece of the outline is too small to hold");
  return shapes;
}

// Box2D asserts on chain points closer than a slop; keep them a little further apart.
constexpr float kChainSpacing = 1.5f * b2_linearSlop;

// Separate two-sided segments would catch a rolling ball on every joint (it hops, and the
// touch begins anew). Two one-sided chains, one each way, are smooth and solid both sides.
std::vector<FixtureShape> Build(const EdgeShape& edge) {
  std::vector<b2Vec2> points;
  for (const Vec2 p : edge.points) {
    if (!IsFinite(p)) Reject("edge", "a point is not a finite number");
    if (points.empty() || (p - FromB2(points.back())).Length() >= kChainSpacing) points.push_back(ToB2(p));
  }
  const bool closes = points.size() >= 4 && b2Distance(points.front(), points.back()) < kChainSpacing;
  if (closes) points.pop_back();
  if (points.size() < 2) {
    Reject("edge", "needs at least 2 distinct points, got " + std::to_string(points.size()));
  }
  ChainLine forward{points, closes};
  ChainLine backward{std::vector<b2Vec2>(points.rbegin(), points.rend()), closes};
  return {forward, backward};
}

}  // namespace

std::vector<FixtureShape> BuildFixtureShapes(const ColliderShape& shape) {
  return std::visit([](const auto& s) { return Build(s); }, shape);
}

// An open chain's ends turn straight back on the line: the end then collides as a round
// cap. Ghosts that carry the line on would let a ball through the tip.
void Realise(const ChainLine& line, b2ChainShape& chain) {
  const auto count = static_cast<int32>(line.points.size());
  if (line.loop) {
    chain.CreateLoop(line.points.data(), count);
  } else {
    chain.CreateChain(line.points.data(), count, line.points[1], line.points[line.points.size() - 2]);
  }
}

}  // namespace pd::engine
