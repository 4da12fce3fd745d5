// Where a trail strip splits into round-joined runs: at reversals, and at bends that would fold
// a wide ribbon over itself (a widened trail's dark fans), but not along a thin trail's curve.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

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
