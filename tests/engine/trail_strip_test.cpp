// Where a trail strip splits into round-joined runs: at reversals, and at bends that would fold
// a wide ribbon over itself (a widened trail's dark fans), but not along a thin trail's curve.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/TrailStrip.h"

namespace {

using pd::Vec2;
using pd::engine::TrailSplitsAt;

// Three points with segments of `length` pixels turning by `degrees` at the middle one.
struct Bend {
  Vec2 previous, at, next;
};
Bend BendOf(float degrees, float length) {
  const float turn = degrees * std::numbers::pi_v<float> / 180.0f;
  return {{-length, 0.0f}, {0.0f, 0.0f}, {length * std::cos(turn), length * std::sin(turn)}};
}

TEST(TrailStripJoins, SplitWhereTheRibbonWouldFoldOrSpearOut) {
  struct Case {
    float degrees, length, halfWidth;
    bool splits;
    const char* what;
  };
  for (const Case& c : std::vector<Case>{
           {10.0f, 6.0f, 4.0f, false, "a thin trail along a gentle curve"},
           {60.0f, 40.0f, 4.0f, false, "a thin trail at a bend"},
           {60.0f, 6.0f, 40.0f, true, "a widened trail at a bend of short segments folds"},
           {30.0f, 20.0f, 40.0f, true, "a widened trail at a gentle bend still folds"},
           {5.0f, 20.0f, 40.0f, false, "a widened trail nearly straight"},
           {120.0f, 100.0f, 2.0f, true, "a bounce, whatever the width"},
           {180.0f, 10.0f, 2.0f, true, "a reversal"},
       }) {
    const Bend b = BendOf(c.degrees, c.length);
    EXPECT_EQ(TrailSplitsAt(b.previous, b.at, b.next, c.halfWidth), c.splits) << c.what;
  }
}

}  // namespace

namespace {

// How many of the mesh's triangles cover a point (off the pixel grid, so no edge is hit).
int Coverage(const pd::engine::Mesh& mesh, Vec2 p) {
  int count = 0;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vec2 a = mesh.vertices[static_cast<std::size_t>(mesh.indices[t])].position;
    const Vec2 b = mesh.vertices[static_cast<std::size_t>(mesh.indices[t + 1])].position;
    const Vec2 c = mesh.vertices[static_cast<std::size_t>(mesh.indices[t + 2])].position;
    const auto side = [](Vec2 u, Vec2 v, Vec2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
    const float area = side(a, b, c);
    if (std::abs(area) < 1e-3f) continue;
    const float s = area > 0.0f ? 1.0f : -1.0f;
    if (side(a, b, p) * s > 0.0f && side(b, c, p) * s > 0.0f && side(c, a, p) * s > 0.0f) ++count;
  }
  return count;
}

TEST(TrailStripJoins, AWideStripTurnsLeftAndRightWithoutLayingPaintTwice) {
  // A translucent strip shows every overlap darker: each point of it is covered once.
  const std::vector<pd::engine::TrailSample> zigzag{
      {{0.0f, 0.0f}, 1.0f}, {{80.0f, 0.0f}, 0.75f}, {{140.0f, 50.0f}, 0.5f}, {{220.0f, 30.0f}, 0.25f}, {{260.0f, 100.0f}, 0.0f}};
  pd::engine::TrailLook look;
  look.halfWidth = 20.0f;
  look.headColor = {0.1f, 0.6f, 0.7f, 0.35f};
  look.tailColor = look.headColor;
  pd::engine::Mesh mesh;
  pd::engine::AddTrailStrip(mesh, zigzag, look);
  int covered = 0;
  for (float y = -40.0f; y < 140.0f; y += 1.0f) {
    for (float x = -40.0f; x < 300.0f; x += 1.0f) {
      const int n = Coverage(mesh, {x + 0.37f, y + 0.61f});
      ASSERT_LE(n, 1) << "painted twice at " << x << ", " << y;
      covered += n;
    }
  }
  EXPECT_GT(covered, 2 * 20 * 300) << "the strip is drawn at all";
}

}  // namespace
