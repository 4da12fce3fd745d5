/*
 * Checks how an asked text size maps to a rasterised one, and how the frame and entry counts
 * decide when cached text is swept.
 */
#include <gtest/gtest.h>

#include "engine/render/TextCache.h"

namespace pd::engine {
namespace {

TEST(TextCache, SizesAreExactBelow32ThenStepsOf4WithinLimits) {
  const struct {
    float asked;
    int rasterised;
  } cases[] = {{0.0f, 4}, {3.4f, 4}, {12.4f, 12}, {31.4f, 31}, {33.0f, 32}, {34.0f, 36}, {479.0f, 480}, {5000.0f, 480}};
  for (const auto& c : cases) EXPECT_EQ(QuantizedTextSize(c.asked), c.rasterised) << c.asked;
}

TEST(TextCache, SweepsEvery30FramesKeepingTheLast90UnlessFull) {
  EXPECT_FALSE(TextSweepDue(29, 10));
  EXPECT_TRUE(TextSweepDue(30, 10));
  EXPECT_TRUE(TextSweepDue(31, 384));
  // Frame 60 less 90 would go below zero, so the cut stops at 0.
  EXPECT_EQ(TextKeptFrom(60, 10), 0u);
  EXPECT_EQ(TextKeptFrom(300, 383), 210u);
  // Full: only what the last frame drew stays.
  EXPECT_EQ(TextKeptFrom(300, 384), 299u);
}

}  // namespace
}  // namespace pd::engine
