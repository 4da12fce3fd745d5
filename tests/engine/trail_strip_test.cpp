// Where a trail strip splits into round-joined runs: at reversals, and at bends that would fold
// a wide ribbon over itself (a widened trail's dark fans), but not along a thin trail's curve.
#include <gtest/gtest.h>

#include <algorithm>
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
// The first segment runs along +x and the turn is measured from it: 0 degrees goes straight on,
// 180 lands `next` back on `previous`.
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
  // The two 60 degree rows differ only in length and half width yet expect opposite answers, so
  // the angle alone can't decide. The 120 and 180 degree rows split even at a half width of 2.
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
    // Twice the signed area of u, v, w: its sign tells which side of the line u-v the point w lies
    // on.
    const auto side = [](Vec2 u, Vec2 v, Vec2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
    const float area = side(a, b, c);
    // A triangle squashed to a line paints nothing, and its sign would be rounding noise.
    if (std::abs(area) < 1e-3f) continue;
    // Flips the three tests for a triangle wound the other way, so either winding counts as paint.
    const float s = area > 0.0f ? 1.0f : -1.0f;
    if (side(a, b, p) * s > 0.0f && side(b, c, p) * s > 0.0f && side(c, a, p) * s > 0.0f) ++count;
  }
  return count;
}

TEST(TrailStripJoins, AWideStripTurnsLeftAndRightWithoutLayingPaintTwice) {
  // A translucent strip shows every overlap darker: each point of it is covered once.
  const std::vector<pd::engine::TrailSample> zigzag{{{0.0f, 0.0f}, 1.0f},
                                                    {{80.0f, 0.0f}, 0.75f},
                                                    {{140.0f, 50.0f}, 0.5f},
                                                    {{220.0f, 30.0f}, 0.25f},
                                                    {{260.0f, 100.0f}, 0.0f}};
  pd::engine::TrailLook look;
  look.halfWidth = 20.0f;
  look.headColor = {0.1f, 0.6f, 0.7f, 0.35f};
  look.tailColor = look.headColor;
  pd::engine::Mesh mesh;
  pd::engine::AddTrailStrip(mesh, zigzag, look);
  int covered = 0;
  // The path spans 0..260 by 0..100; 40 pixels around it is twice the half width, so paint
  // spilling out at a join or an end is sampled too.
  for (float y = -40.0f; y < 140.0f; y += 1.0f) {
    for (float x = -40.0f; x < 300.0f; x += 1.0f) {
      const int n = Coverage(mesh, {x + 0.37f, y + 0.61f});
      ASSERT_LE(n, 1) << "painted twice at " << x << ", " << y;
      covered += n;
    }
  }
  // One sample per square pixel makes the count an area. The path is about 321 long and 40 wide,
  // some 12800, so 12000 leaves room for losses at the bends. Without this an empty mesh would
  // pass.
  EXPECT_GT(covered, 2 * 20 * 300) << "the strip is drawn at all";
}

}  // namespace

namespace {

// Clamping t keeps the nearest point on the segment rather than on its endless line. The floor on
// the squared length avoids dividing by zero when a equals b; the result is then the distance to
// a.
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float t =
      std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / std::max(ab.SquaredLength(), 1e-9f), 0.0f, 1.0f);
  return (p - (a + ab * t)).Length();
}

TEST(TrailStripThinning, LeavesOutOnlySamplesTheKeptLineRunsPastWithinTheTolerance) {
  // A ball's arc, a bounce, and a straight stretch, a sample every 1.5 pixels.
  std::vector<pd::engine::TrailSample> samples;
  for (int i = 0; i < 120; ++i) {
    const float x = 1.5f * static_cast<float>(i);
    // Both formulas give 81 at x = 90, which is sample 60, so the path is unbroken there while its
    // slope jumps from about 1.8 to -0.8: the corner looked for below.
    const float y = i < 60 ? 0.01f * x * x : 0.01f * 90.0f * 90.0f - 0.8f * (x - 90.0f);
    samples.push_back({{x, y}, 1.0f - static_cast<float>(i) / 119.0f});
  }
  std::vector<pd::engine::TrailSample> kept;
  pd::engine::ThinTrailSamples(samples, pd::engine::kTrailTolerance, kept);
  // Stops here on a short result, since front() and back() below need a non-empty vector.
  ASSERT_GE(kept.size(), 3u);
  EXPECT_LT(kept.size(), samples.size() / 2) << "most samples of a smooth path go";
  EXPECT_EQ(kept.front().position, samples.front().position);
  EXPECT_EQ(kept.back().position, samples.back().position);
  EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.position == samples[60].position; }))
      << "the bounce's corner stays";
  // Measures the dropped samples against the kept line, not against kept points; a kept sample is
  // at distance 0. The extra 1e-3 allows for float rounding.
  for (const auto& sample : samples) {
    float nearest = 1e9f;
    for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
      nearest = std::min(nearest, DistanceToSegment(sample.position, kept[k].position, kept[k + 1].position));
    }
    EXPECT_LE(nearest, pd::engine::kTrailTolerance + 1e-3f) << "sample at " << sample.position.x;
  }
}

TEST(TrailStripThinning, AThinCurvedTrailTakesFewerTrianglesThanItsSamples) {
  std::vector<pd::engine::TrailSample> samples;
  for (int i = 0; i < 100; ++i) {
    // Steps of 0.02 radians on a radius of 200 put the samples 4 pixels apart.
    const float angle = 0.02f * static_cast<float>(i);
    samples.push_back({{200.0f * std::sin(angle), 200.0f * (1.0f - std::cos(angle))}, static_cast<float>(i) / 99.0f});
  }
  std::vector<pd::engine::TrailSample> kept;
  pd::engine::ThinTrailSamples(samples, pd::engine::kTrailTolerance, kept);
  pd::engine::TrailLook look;
  look.halfWidth = 1.6f;
  look.feather = 1.1f;
  look.headColor = {0.2f, 0.4f, 0.8f, 0.7f};
  look.tailColor = look.headColor;
  pd::engine::Mesh mesh;
  pd::engine::AddTrailStrip(mesh, kept, look);
  // Six triangles a stretch between samples and two small round ends.
  EXPECT_LE(mesh.indices.size() / 3, 6 * kept.size() + 30) << kept.size() << " samples kept";
  // The triangle bound grows with the kept count and would allow 630 if all 100 samples stayed;
  // this limit is what proves the thinning, holding the mesh to 264 at most.
  EXPECT_LT(kept.size(), 40u);
}

}  // namespace
