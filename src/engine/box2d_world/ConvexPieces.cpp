/*
 * Validates a polygon outline and cuts it into counter-clockwise convex pieces. The path is
 * linear: repeated and straight corners are dropped, area and winding are settled, self-crossing
 * outlines are refused, and only then is a cutting method chosen. Convex rings come back whole or
 * as a fan; concave ones go through ear clipping. The order matters because the convexity, fan and
 * ear tests read a positive turn as an outward corner, which holds only once the ring runs
 * counter-clockwise. Bad input leaves by exception, with no partial result.
 */
#include "engine/box2d_world/ConvexPieces.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace pd::engine {
namespace {

// Positive when a → b → c turns left.
float Turn(Vec2 a, Vec2 b, Vec2 c) { return Cross(b - a, c - b); }

// A turn this small next to its two sides is a straight corner that adds no area.
bool IsStraight(Vec2 a, Vec2 b, Vec2 c) {
  // Scaling by both side lengths makes this a limit on the sine of the corner angle, so it works
  // alike for tiny and huge outlines. With sides of 1 m and 2 m the turn must exceed 2e-6. A spike
  // that folds straight back also counts as straight.
  return std::fabs(Turn(a, b, c)) <= 1e-6f * (b - a).Length() * (c - b).Length();
}

float SignedArea(const std::vector<Vec2>& ring) {
  float twice = 0.0f;
  // Shoelace sum, positive for counter-clockwise. The unit square from (0,0) gives 0 + 1 + 1 + 0 =
  // 2, so an area of 1.
  for (std::size_t i = 0; i < ring.size(); ++i) twice += Cross(ring[i], ring[(i + 1) % ring.size()]);
  return 0.5f * twice;
}

[[noreturn]] void Reject(const std::string& why) { throw std::invalid_argument("polygon collider: " + why); }

// The corners without repeats (a closing copy of the first included) and straight corners.
std::vector<Vec2> CleanCorners(const std::vector<Vec2>& points) {
  std::vector<Vec2> ring;
  for (const Vec2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) Reject("a corner is not a finite number");
    if (ring.empty() || (p - ring.back()).SquaredLength() > 0.0f) ring.push_back(p);
  }
  while (ring.size() > 1 && (ring.front() - ring.back()).SquaredLength() == 0.0f) ring.pop_back();
  for (std::size_t i = 0; ring.size() >= 3 && i < ring.size();) {
    const std::size_t n = ring.size();
    if (IsStraight(ring[(i + n - 1) % n], ring[i], ring[(i + 1) % n])) {
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      // Start over: the removal gave both neighbours a new side, so a corner already passed may
      // now be straight.
      i = 0;
    } else {
      ++i;
    }
  }
  return ring;
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const float d1 = Turn(a, b, c), d2 = Turn(a, b, d), d3 = Turn(c, d, a), d4 = Turn(c, d, b);
  // All four turns must be nonzero, so outlines that merely touch or overlap along a line are not
  // counted as crossing.
  return ((d1 > 0.0f) != (d2 > 0.0f)) && ((d3 > 0.0f) != (d4 > 0.0f)) && d1 != 0.0f && d2 != 0.0f && d3 != 0.0f &&
         d4 != 0.0f;
}

bool CrossesItself(const std::vector<Vec2>& ring) {
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n])) return true;
    }
  }
  return false;
}

bool IsConvex(const std::vector<Vec2>& ring) {
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Left turns alone do not prove convexity, since a five-pointed star drawn in one stroke has
    // them too; the caller rules out crossings first.
    if (Turn(ring[i], ring[(i + 1) % n], ring[(i + 2) % n]) <= 0.0f) return false;
  }
  return true;
}

// A convex ring of any size as a fan of pieces that share the first corner.
std::vector<std::vector<Vec2>> Fan(const std::vector<Vec2>& ring) {
  std::vector<std::vector<Vec2>> pieces;
  for (std::size_t first = 1; first + 1 < ring.size();) {
    // Each piece takes corner 0 plus up to seven more, and the next starts at the corner where
    // this one ended. Ten corners give 0..7, then 0, 7, 8, 9.
    const std::size_t last = std::min(first + kMaxPieceCorners - 2, ring.size() - 1);
    std::vector<Vec2> piece{ring[0]};
    piece.insert(piece.end(), ring.begin() + static_cast<std::ptrdiff_t>(first),
                 ring.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    pieces.push_back(std::move(piece));
    first = last;
  }
  return pieces;
}

bool InsideOrOn(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Turn(a, b, p) >= 0.0f && Turn(b, c, p) >= 0.0f && Turn(c, a, p) >= 0.0f;
}

bool IsEar(const std::vector<Vec2>& ring, std::size_t i) {
  const std::size_t n = ring.size();
  const std::size_t prev = (i + n - 1) % n, next = (i + 1) % n;
  const Vec2 a = ring[prev], b = ring[i], c = ring[next];
  if (Turn(a, b, c) <= 0.0f) return false;
  for (std::size_t k = 0; k < n; ++k) {
    if (k == prev || k == i || k == next) continue;
    // A corner exactly on the triangle's border also blocks the ear.
    if (InsideOrOn(ring[k], a, b, c)) return false;
  }
  return true;
}

// Ear clipping: a concave ring as triangles.
std::vector<std::vector<Vec2>> Triangles(std::vector<Vec2> ring) {
  std::vector<std::vector<Vec2>> pieces;
  // Each pass removes exactly one corner or throws, so the loop ends.
  while (ring.size() > 3) {
    const std::size_t n = ring.size();
    std::size_t cut = n;
    for (std::size_t i = 0; i < n && cut == n; ++i) {
      if (IsStraight(ring[(i + n - 1) % n], ring[i], ring[(i + 1) % n])) {
        cut = i;  // a corner made straight by an earlier cut: drop it, no triangle
      } else if (IsEar(ring, i)) {
        pieces.push_back({ring[(i + n - 1) % n], ring[i], ring[(i + 1) % n]});
        cut = i;
      }
    }
    if (cut == n) Reject("no corner can be cut off (the outline touches itself)");
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(cut));
  }
  if (ring.size() == 3 && !IsStraight(ring[0], ring[1], ring[2])) pieces.push_back(ring);
  return pieces;
}

}  // namespace

std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& points) {
  std::vector<Vec2> ring = CleanCorners(points);
  if (ring.size() < 3) {
    Reject("needs at least 3 corners off one line, got " + std::to_string(ring.size()));
  }
  const float area = SignedArea(ring);
  if (std::fabs(area) < kMinArea) Reject("encloses no area (" + std::to_string(area) + " m²)");
  // Turn clockwise input around; everything below relies on positive turns.
  if (area < 0.0f) std::reverse(ring.begin(), ring.end());
  if (CrossesItself(ring)) Reject("the outline crosses itself");
  if (IsConvex(ring)) {
    if (ring.size() <= kMaxPieceCorners) return {ring};
    return Fan(ring);
  }
  return Triangles(std::move(ring));
}

}  // namespace pd::engine
