// PhysicsWorld: the calls on colliders. A collider is one or more Box2D fixtures on one body
// (a polygon's convex pieces, an edge line's two chains); a disabled collider has none.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/box2d_world/FixtureTag.h"
#include "engine/box2d_world/PhysicsWorld.h"
#include "engine/box2d_world/PhysicsWorldImpl.h"

namespace pd::engine {
namespace {

void RequireLayer(int layer, const char* where) {
  // The range matches the bits of a 32-bit mask, one per layer.
  if (layer < 0 || layer > 31) {
    throw std::invalid_argument(std::string(where) + ": layer must be 0..31, got " + std::to_string(layer));
  }
}

// Shape faults come back from the builder as "<kind> collider: why"; say which call met them.
std::vector<FixtureShape> ShapesFor(const ColliderShape& shape, const char* where) {
  try {
    return BuildFixtureShapes(shape);
  } catch (const std::invalid_argument& fault) {
    throw std::invalid_argument(std::string(where) + ": " + fault.what());
  }
}

}  // namespace

// Appends one fixture per shape, so the collider must hold none beforehand; callers destroy the
// old ones first. The record must already be in its slot, since it is looked up by index. The mass
// is left to the caller, who runs ApplyMass once all fixtures are in place.
void PhysicsWorld::Impl::CreateFixtures(std::uint32_t index, const std::vector<FixtureShape>& shapes) {
  ColliderRecord& collider = colliders.At(index);
  b2Body& body = *bodies.At(collider.body.index).body;
  const PhysicsMaterial& material = MaterialOf(collider);
  for (const FixtureShape& shape : shapes) {
    // A chain exists in Box2D form only during this callback, so the fixture has to be created
    // inside it.
    WithB2Shape(shape, [&](const b2Shape& b2shape) {
      b2FixtureDef def;
      def.shape = &b2shape;  // Box2D copies it
      def.density = 0.0f;    // masses are set by hand, see ApplyMass
      def.friction = NonNegative(material.friction);
      def.restitution = NonNegative(material.bounciness);
      def.restitutionThreshold = settings.restitutionThreshold;
      def.isSensor = collider.def.isTrigger;
      // All pieces carry the same tag, so a contact on any of them leads back to the one collider.
      def.userData = FixtureTag(index);
      collider.fixtures.push_back(body.CreateFixture(&def));
    });
  }
  recorder.SetFixtureCount(index, collider.fixtures.size());
}

// Box2D recomputes the body's mass whenever a fixture is destroyed, so ApplyMass must follow,
// unless the body itself is about to go.
void PhysicsWorld::Impl::DestroyFixtures(ColliderRecord& collider) {
  b2Body& body = *bodies.At(collider.body.index).body;
  for (b2Fixture* fixture : collider.fixtures) body.DestroyFixture(fixture);  // ends its contacts
  // The pointers dangle once Box2D has freed the fixtures.
  collider.fixtures.clear();
}

ColliderId PhysicsWorld::Impl::Attach(BodyId body, const ColliderDef& def, const std::vector<FixtureShape>& shapes) {
  ColliderRecord record;
  record.body = body;
  record.def = def;
  record.serial = nextSerial++;
  Watch(def.material);
  // Stored before any fixture is made, because CreateFixtures finds the record through this index.
  const ColliderId id = colliders.Add(std::move(record));
  CreateFixtures(id.index, shapes);
  BodyRecord& owner = bodies.At(body.index);
  owner.colliders.push_back(id.index);
  // After the fixtures, whose areas decide the centre of mass and the inertia.
  ApplyMass(owner);
  return id;
}

ColliderId PhysicsWorld::AddCollider(BodyId body, const ColliderDef& def) {
  constexpr const char* where = "PhysicsWorld::AddCollider";
  impl_->RequireOutsideStep(where);
  // Called only for its check of the handle; the result is not needed.
  impl_->Body(body, where);
  RequireLayer(def.layer, where);
  // The shapes are built while the arguments are evaluated, so a bad shape throws before Attach
  // changes anything.
  return impl_->Attach(body, def, ShapesFor(def.shape, where));
}

ColliderId PhysicsWorld::AddCollider(const Pose& pose, const ColliderDef& def) {
  constexpr const char* where = "PhysicsWorld::AddCollider";
  impl_->RequireOutsideStep(where);
  RequireLayer(def.layer, where);
  const std::vector<FixtureShape> shapes = ShapesFor(def.shape, where);  // before any change
  BodyDef hidden;
  hidden.type = BodyType::Static;
  hidden.pose = pose;
  // CreateBody also checks the pose, and throws before a body exists.
  const BodyId body = CreateBody(hidden);
  // Ties the two lifetimes together: DestroyBody refuses such a body, and RemoveCollider takes it
  // away with the collider.
  impl_->Body(body, where).ownedByCollider = true;
  return impl_->Attach(body, def, shapes);
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
  constexpr const char* where = "PhysicsWorld::RemoveCollider";
  Impl& w = *impl_;
  w.RequireOutsideStep(where);
  ColliderRecord& collider = w.Collider(id, where);
  // Copied, because the collider record is gone by the time the body is looked up.
  const BodyId bodyId = collider.body;
  w.DestroyFixtures(collider);
  w.recorder.Forget(id.index);
  w.colliders.Remove(id);
  BodyRecord& body = w.Body(bodyId, where);
  std::erase(body.colliders, id.index);
  if (body.ownedByCollider) {
    w.world.DestroyBody(body.body);
    w.bodies.Remove(bodyId);
  } else {
    w.ApplyMass(body);
  }
}

bool PhysicsWorld::IsAlive(ColliderId id) const { return impl_->colliders.Find(id) != nullptr; }

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
  return impl_->Collider(id, "PhysicsWorld::ColliderBody").body;
}

// Returns the stored definition itself, not a copy, so later setter calls show through the
// reference.
const ColliderDef& PhysicsWorld::GetCollider(ColliderId id) const {
  return impl_->Collider(id, "PhysicsWorld::GetCollider").def;
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
  return impl_->Collider(id, "PhysicsWorld::IsColliderEnabled").enabled;
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
  constexpr const char* where = "PhysicsWorld::SetColliderEnabled";
  Impl& w = *impl_;
  w.RequireOutsideStep(where);
  ColliderRecord& collider = w.Collider(id, where);
  // Without this, enabling twice would add a second set of fixtures on top of the first.
  if (collider.enabled == enabled) return;
  collider.enabled = enabled;
  if (enabled) {
    w.CreateFixtures(id.index, BuildFixtureShapes(collider.def.shape));  // checked when it was set
  } else {
    w.DestroyFixtures(collider);
  }
  // A disabled collider has no fixtures and so no say in the centre of mass or inertia; the body's
  // balance shifts either way, though its mass stays the same.
  w.ApplyMass(w.Body(collider.body, where));
}

// Box2D cannot resize a fixture in place (the broad phase would keep the old box): the
// fixtures are made anew, and the recorder carries touching pairs across the rebuild.
void PhysicsWorld::SetColliderShape(ColliderId id, const ColliderShape& shape) {
  constexpr const char* where = "PhysicsWorld::SetColliderShape";
  Impl& w = *impl_;
  w.RequireOutsideStep(where);
  ColliderRecord& collider = w.Collider(id, where);
  // Built before the definition is touched, so a rejected shape leaves the collider as it was.
  const std::vector<FixtureShape> shapes = ShapesFor(shape, where);
  collider.def.shape = shape;
  // While disabled only the definition changes; SetColliderEnabled builds the fixtures from it
  // later.
  if (!collider.enabled) return;
  // The bracket encloses only the destruction, so contacts ending between the two calls can be
  // told apart from real separations. The new fixtures come after it.
  w.recorder.BeginRebuild(id.index);
  w.DestroyFixtures(collider);
  w.recorder.EndRebuild();
  w.CreateFixtures(id.index, shapes);
  w.ApplyMass(w.Body(collider.body, where));
}

void PhysicsWorld::SetColliderTrigger(ColliderId id, bool isTrigger) {
  constexpr const char* where = "PhysicsWorld::SetColliderTrigger";
  Impl& w = *impl_;
  w.RequireOutsideStep(where);
  ColliderRecord& collider = w.Collider(id, where);
  if (collider.def.isTrigger == isTrigger) return;
  collider.def.isTrigger = isTrigger;
  if (!collider.enabled) return;
  // There is no rebuild bracket here, unlike in SetColliderShape: touching pairs are not carried
  // over when a collider changes between solid and trigger.
  w.DestroyFixtures(collider);
  w.CreateFixtures(id.index, BuildFixtureShapes(collider.def.shape));
  // Needed even though the shape is the same, because ApplyMass skips sensors.
  w.ApplyMass(w.Body(collider.body, where));
}

void PhysicsWorld::SetColliderMaterial(ColliderId id, std::shared_ptr<PhysicsMaterial> material) {
  // Must come before the next line, which moves the pointer away.
  impl_->Watch(material);
  impl_->Collider(id, "PhysicsWorld::SetColliderMaterial").def.material = std::move(material);
  // Fixtures hold their own copies of friction and restitution, taken when they were created, so
  // swapping the pointer alone does not reach them.
  impl_->materialsDirty = true;
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  constexpr const char* where = "PhysicsWorld::SetColliderLayer";
  RequireLayer(layer, where);
  // Only the record changes: the layer is never handed to Box2D's fixtures, so nothing is rebuilt
  // and it has no effect on what collides.
  impl_->Collider(id, where).def.layer = layer;
}

}  // namespace pd::engine
