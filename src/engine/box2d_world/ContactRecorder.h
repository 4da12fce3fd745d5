#pragma once
// Box2D calls its contact listener inside the step, with the world locked: this one only
// records which collider pairs began touching, for the world to hand out after the step.
#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Math.h"

namespace pd::engine {

/// One begin seen during a step, the colliders named by slot index.
struct RecordedBegin {
  std::uint32_t colliderA = 0;
  std::uint32_t colliderB = 0;
  bool isTrigger = false;
  Vec2 point{};             ///< world metres
  Vec2 normal{};            ///< unit, A to B; (0, 0) for a trigger overlap
  Vec2 relativeVelocity{};  ///< m/s, B minus A at the point
};

/// Records begins per collider pair: a pair touching through several fixtures (the segments
/// of an edge line) begins once, when the first fixture pair touches, and may begin again
/// only after the last one has stopped. Box2D also reports ends outside the step (a fixture
/// or body destroyed or disabled); they keep the pair counts true.
class ContactRecorder final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  /// Call around rebuilding the fixtures of collider slot `index` (a new size, outside the
  /// step): its pairs that stop touching then and touch again in the next step carry on,
  /// with no second begin. A ball that grows while touching has touched once.
  void BeginRebuild(std::uint32_t index) { rebuilding_ = index; }
  void EndRebuild() { rebuilding_ = kNone; }
  /// Collider slot `index` is gone: nothing of it carries on.
  void Forget(std::uint32_t index);
  /// Collider slot `index` now has `fixtures` fixtures (call while it has no contacts: after
  /// making its fixtures). Pairs of one-fixture colliders begin and end once per touch, so
  /// only pairs with a many-fixture collider are counted.
  void SetFixtureCount(std::uint32_t index, std::size_t fixtures);
  /// After each step: the pairs that did not touch again have ended for good.
  void ReleaseCarried() { carried_.clear(); }

  /// Begins recorded since the last ClearBegins, in Box2D's order.
  const std::vector<RecordedBegin>& Begins() const { return begins_; }
  void ClearBegins() { begins_.clear(); }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  std::unordered_map<std::uint64_t, int> touchingFixturePairs_;  // per collider pair
  std::unordered_set<std::uint64_t> carried_;  // pairs of a rebuilt collider, until the next step ends
  bool Counted(std::uint32_t a, std::uint32_t b) const {
    return (a < manyFixtures_.size() && manyFixtures_[a]) || (b < manyFixtures_.size() && manyFixtures_[b]);
  }
  std::vector<bool> manyFixtures_;  // by collider slot
  std::uint32_t rebuilding_ = kNone;
  std::vector<RecordedBegin> begins_;
};

}  // namespace pd::engine
