// A trail layer between two gradient stops: the draw list gets exactly the trail's path between
// the stops' ages, cut where a stop falls inside a segment, with ages renormalised to the layer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/components/RenderAccess.h"
#include "engine/render/components/TrailDrawing.h"
#include "platform/TrailRenderer.h"

namespace {

struct LayerCase {
  float young, old;
  std::vector<float> xs;    // the layer's points, oldest first (empty: no strip)
  std::vector<float> ages;  // their ages within the layer, 1 at the old stop .. 0 at the young
};

TEST(TrailLayers, ALayerHoldsThePathBetweenItsStopsCutAtTheirAges) {
  // Five points along x, oldest first; x = 4 − 5 × age, so every cut lands at a known place.
  pd::TrailRenderer trail;
  trail.time = 1.0f;
  trail.emitting = false;  // no head riding on an object
  auto& points = pd::RenderAccess::PointsOf(trail);
  for (int i = 0; i < 5; ++i) points.push_back({{static_cast<float>(i), 0.0f}, 0.8f - 0.2f * static_cast<float>(i)});

  const LayerCase cases[] = {
      {0.1f, 0.5f, {1.5f, 2, 3, 3.5f}, {1, 0.75f, 0.25f, 0}},  // both stops inside segments
      {0.25f, 0.35f, {2.25f, 2.75f}, {1, 0}},                   // both inside the same segment
      {0.2f, 0.6f, {1, 2, 3}, {1, 0.5f, 0}},                    // stops on points: no extra cuts
      {0.5f, 1.0f, {0, 1, 1.5f}, {0.6f, 0.2f, 0}},              // older than the oldest point
      {0.0f, 0.1f, {3.5f, 4}, {1, 0}},                          // up to the head
      {0.9f, 1.0f, {}, {}},                                     // past the tail: nothing
  };
  for (const LayerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "stops " << c.young << ".." << c.old);
    trail.materials = {pd::TrailMaterial{{{c.young, {1, 1, 1, 1}}, {c.old, {1, 0, 0, 1}}}, 1.0f}};
    pd::engine::DrawList list;
    list.trailPoints.push_back({});  // a point of an earlier trail stays out of this one
    pd::engine::TrailScratch scratch;
    pd::engine::AddTrail(list, trail, {}, {}, scratch);
    if (c.xs.empty()) {
      EXPECT_TRUE(list.trails.empty());
      EXPECT_EQ(list.trailPoints.size(), 1u);
      continue;
    }
    ASSERT_EQ(list.trails.size(), 1u);
    const auto drawn = list.PointsOf(list.trails[0]);
    ASSERT_EQ(drawn.size(), c.xs.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_NEAR(drawn[i].position.x, c.xs[i], 1e-5f) << "point " << i;
      EXPECT_NEAR(drawn[i].age, c.ages[i], 1e-5f) << "point " << i;
    }
  }
}

}  // namespace
