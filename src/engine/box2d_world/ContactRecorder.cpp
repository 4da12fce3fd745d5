/*
 * Reduces Box2D's contact callbacks, which come per fixture pair, to one begin per collider pair.
 * BeginContact drops repeats of a touch already counted or carried through a rebuild, and
 * describes the rest at once, while the contact can still be read. EndContact lowers the counts
 * and, during a rebuild, moves ended pairs into carried_ for the next step to match.
 * ReleaseCarried has to follow that step, or a leftover pair would swallow a later, genuine begin.
 */
#include "engine/box2d_world/ContactRecorder.h"

#include <algorithm>

#include "engine/box2d_world/B2Convert.h"
#include "engine/box2d_world/FixtureTag.h"

namespace pd::engine {
namespace {

// The smaller index goes in the high half, so fixture order does not matter: colliders 7 and 3
// give (3 << 32) | 7 either way round.
std::uint64_t PairKey(b2Contact& contact) {
  const std::uint32_t a = ColliderIndexOf(*contact.GetFixtureA());
  const std::uint32_t b = ColliderIndexOf(*contact.GetFixtureB());
  return (std::uint64_t{std::min(a, b)} << 32) | std::max(a, b);
}

// A sensor has no manifold: the middle of the overlap of the two bounding boxes says where.
b2Vec2 OverlapMiddle(const b2Contact& contact) {
  const b2AABB& a = contact.GetFixtureA()->GetAABB(contact.GetChildIndexA());
  const b2AABB& b = contact.GetFixtureB()->GetAABB(contact.GetChildIndexB());
  const b2Vec2 lower = b2Max(a.lowerBound, b.lowerBound);
  const b2Vec2 upper = b2Min(a.upperBound, b.upperBound);
  return 0.5f * (lower + upper);
}

RecordedBegin Describe(b2Contact& contact) {
  b2Fixture& fixtureA = *contact.GetFixtureA();
  b2Fixture& fixtureB = *contact.GetFixtureB();
  RecordedBegin begin;
  begin.colliderA = ColliderIndexOf(fixtureA);
  begin.colliderB = ColliderIndexOf(fixtureB);
  begin.isTrigger = fixtureA.IsSensor() || fixtureB.IsSensor();
  const int count = begin.isTrigger ? 0 : contact.GetManifold()->pointCount;
  // A solid contact without manifold points also falls back to the middle of the boxes.
  b2Vec2 point = count > 0 ? b2Vec2(0.0f, 0.0f) : OverlapMiddle(contact);
  if (!begin.isTrigger) {
    b2WorldManifold manifold;
    contact.GetWorldManifold(&manifold);
    b2Vec2 sum(0.0f, 0.0f);
    for (int i = 0; i < count; ++i) sum += manifold.points[i];
    if (count > 0) point = (1.0f / static_cast<float>(count)) * sum;
    begin.normal = FromB2(manifold.normal);
  }
  begin.point = FromB2(point);
  // Taken at the contact point, so the spin of both bodies counts too.
  begin.relativeVelocity = FromB2(fixtureB.GetBody()->GetLinearVelocityFromWorldPoint(point) -
                                  fixtureA.GetBody()->GetLinearVelocityFromWorldPoint(point));
  return begin;
}

}  // namespace

void ContactRecorder::SetFixtureCount(std::uint32_t index, std::size_t fixtures) {
  if (index >= manyFixtures_.size()) manyFixtures_.resize(index + 1, false);
  manyFixtures_[index] = fixtures > 1;
}

void ContactRecorder::BeginContact(b2Contact* contact) {
  const std::uint64_t key = PairKey(*contact);
  // A ball touching two segments of one line raises the count to 1, which goes on, then to 2,
  // which returns.
  if (Counted(ColliderIndexOf(*contact->GetFixtureA()), ColliderIndexOf(*contact->GetFixtureB())) &&
      ++touchingFixturePairs_[key] > 1) {
    return;
  }
  if (!carried_.empty() && carried_.erase(key) > 0) return;  // the same touch, through rebuilt fixtures
  begins_.push_back(Describe(*contact));
}

void ContactRecorder::EndContact(b2Contact* contact) {
  const std::uint64_t key = PairKey(*contact);
  if (Counted(ColliderIndexOf(*contact->GetFixtureA()), ColliderIndexOf(*contact->GetFixtureB()))) {
    const auto found = touchingFixturePairs_.find(key);
    // With two segments touching, the first end leaves 1 and returns; the second reaches 0 and
    // ends the pair.
    if (found == touchingFixturePairs_.end() || --found->second > 0) return;
    touchingFixturePairs_.erase(found);
  }
  const bool rebuilt = ColliderIndexOf(*contact->GetFixtureA()) == rebuilding_ ||
                       ColliderIndexOf(*contact->GetFixtureB()) == rebuilding_;
  if (rebuilt) carried_.insert(key);
}

void ContactRecorder::Forget(std::uint32_t index) {
  // The slot may be either half of a key. A stale key would hide the first touch of a new collider
  // given the same slot.
  std::erase_if(carried_, [index](std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32) == index || static_cast<std::uint32_t>(key) == index;
  });
}

}  // namespace pd::engine
