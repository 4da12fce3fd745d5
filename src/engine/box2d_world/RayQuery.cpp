/*
 * Answers point and segment queries by handing Box2D a short-lived callback object that filters
 * fixtures and gathers the result.
 */
#include "engine/box2d_world/RayQuery.h"

namespace pd::engine {
namespace {

class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 point, const FixtureFilter& accept) : point_(point), accept_(accept) {}

  bool ReportFixture(b2Fixture* fixture) override {
    // The box query goes by bounding boxes, so a fixture can be reported without containing the
    // point; TestPoint decides.
    if (accept_(*fixture) && fixture->TestPoint(point_)) found_.push_back(fixture);
    return true;  // keep looking: several colliders may overlap there
  }
  std::vector<b2Fixture*> Take() { return std::move(found_); }

 private:
  b2Vec2 point_;
  // Borrowed from the caller, so the query object must not outlive the call.
  const FixtureFilter& accept_;
  std::vector<b2Fixture*> found_;
};

class ClosestHit final : public b2RayCastCallback {
 public:
  explicit ClosestHit(const FixtureFilter& accept) : accept_(accept) {}

  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    // Box2D reads -1 as "ignore this fixture"; returning 0 would end the cast.
    if (!accept_(*fixture)) return -1.0f;  // as if it were not there
    // Overwriting is enough: after a hit at 0.6 the ray is clipped there, so a later one at 0.3 is
    // nearer.
    hit_ = FixtureRayHit{fixture, point, normal, fraction};
    return fraction;  // from now on only nearer hits are reported
  }
  const std::optional<FixtureRayHit>& Hit() const { return hit_; }

 private:
  const FixtureFilter& accept_;
  std::optional<FixtureRayHit> hit_;
};

}  // namespace

std::vector<b2Fixture*> FixturesAtPoint(const b2World& world, b2Vec2 point, const FixtureFilter& accept) {
  PointQuery query(point, accept);
  const b2Vec2 margin(1e-4f, 1e-4f);
  b2AABB box;
  box.lowerBound = point - margin;
  box.upperBound = point + margin;
  world.QueryAABB(&query, box);
  return query.Take();
}

std::optional<FixtureRayHit> FirstFixtureAlong(const b2World& world, b2Vec2 from, b2Vec2 to,
                                               const FixtureFilter& accept) {
  ClosestHit closest(accept);
  world.RayCast(&closest, from, to);
  return closest.Hit();
}

}  // namespace pd::engine
