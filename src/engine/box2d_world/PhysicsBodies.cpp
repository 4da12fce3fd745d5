// PhysicsWorld: the calls on bodies.
#include <stdexcept>
#include <string>

#include "engine/box2d_world/B2Convert.h"
#include "engine/box2d_world/PhysicsWorld.h"
#include "engine/box2d_world/PhysicsWorldImpl.h"

namespace pd::engine {
namespace {

b2BodyType ToB2Type(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
  }
  // Reached only by a value outside the enum, which then counts as static.
  return b2_staticBody;
}

BodyType FromB2Type(b2BodyType type) {
  switch (type) {
    case b2_staticBody:
      return BodyType::Static;
    case b2_kinematicBody:
      return BodyType::Kinematic;
    case b2_dynamicBody:
      return BodyType::Dynamic;
  }
  return BodyType::Static;
}

void RequirePositive(float value, const char* where, const char* what) {
  // Finiteness comes first because NaN <= 0 is false, so a NaN would pass the comparison below.
  RequireFinite(value, where, what);
  if (value <= 0.0f) {
    throw std::invalid_argument(std::string(where) + ": " + what + " must be above 0, got " + std::to_string(value));
  }
}

void RequireNonNegative(float value, const char* where, const char* what) {
  RequireFinite(value, where, what);
  if (value < 0.0f) {
    throw std::invalid_argument(std::string(where) + ": " + what + " must not be negative, got " +
                                std::to_string(value));
  }
}

}  // namespace

// Box2D would take the mass from the fixtures' area; the game sets masses by hand, so the
// fixtures have density 0 and the mass is put back after every change of fixtures or type.
// The solid fixtures still give the centre of mass and, scaled to the mass, the inertia.
void PhysicsWorld::Impl::ApplyMass(BodyRecord& record) {
  b2Body& body = *record.body;
  // Only dynamic bodies carry mass in Box2D. For the other types the wanted mass simply waits in
  // the record.
  if (body.GetType() != b2_dynamicBody) return;
  float areaMass = 0.0f;  // the mass at density 1
  b2Vec2 moment(0.0f, 0.0f);
  float inertiaAtOrigin = 0.0f;
  for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
    // Triggers must not shift the balance point or the spin of the body.
    if (fixture->IsSensor()) continue;
    b2MassData piece;
    fixture->GetShape()->ComputeMass(&piece, 1.0f);
    areaMass += piece.mass;
    moment += piece.mass * piece.center;
    // Box2D gives each shape's inertia about the body origin, not about the shape's own centre, so
    // the pieces can be summed directly.
    inertiaAtOrigin += piece.I;
  }
  b2MassData data;
  data.mass = record.mass;
  data.center.SetZero();
  data.I = 0.0f;  // no area: the body does not turn
  if (areaMass > 0.0f) {
    // The area-weighted mean of the piece centres. The mass set by hand cancels out here and
    // matters only for the inertia.
    data.center = (1.0f / areaMass) * moment;
    const float scale = record.mass / areaMass;
    const float offset = record.mass * b2Dot(data.center, data.center);
    // Parallel axis theorem: inertia about the centre of mass is the one about the origin minus
    // m·d². A 1 x 1 box centred at (1, 0) with mass 2 has an inertia at density 1 of 1/6 + 1,
    // which scales to 2.333; the offset is 2, so central is 0.333 and data.I becomes 2.333.
    const float central = inertiaAtOrigin * scale - offset;
    // Box2D subtracts the offset again and asserts on a result of 0 or less.
    if (central > 1e-5f * offset && central > 1e-12f) data.I = central + offset;
  }
  body.SetMassData(&data);
}

// Every argument is checked before Box2D is touched, so a refused definition leaves no half-made
// body behind.
BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  constexpr const char* where = "PhysicsWorld::CreateBody";
  impl_->RequireOutsideStep(where);
  RequireFinite(def.pose.position, where, "position");
  RequireFinite(def.pose.angle, where, "angle");
  RequirePositive(def.mass, where, "mass");
  RequireFinite(def.gravityScale, where, "gravityScale");
  RequireNonNegative(def.linearDrag, where, "linearDrag");
  RequireNonNegative(def.angularDrag, where, "angularDrag");
  b2BodyDef b2def;
  b2def.type = ToB2Type(def.type);
  b2def.position = ToB2(def.pose.position);
  b2def.angle = Radians(def.pose.angle);
  b2def.gravityScale = def.gravityScale;
  b2def.linearDamping = def.linearDrag;
  b2def.angularDamping = def.angularDrag;
  b2def.enabled = def.simulated;
  b2def.bullet = def.bullet;
  b2def.fixedRotation = def.fixedRotation;
  BodyRecord record;
  record.body = impl_->world.CreateBody(&b2def);
  record.mass = def.mass;
  // There are no fixtures yet, so this sets the mass with the centre at the origin and no inertia.
  // Attaching a collider works both out again.
  impl_->ApplyMass(record);
  return impl_->bodies.Add(std::move(record));
}

void PhysicsWorld::DestroyBody(BodyId id) {
  constexpr const char* where = "PhysicsWorld::DestroyBody";
  Impl& w = *impl_;
  w.RequireOutsideStep(where);
  BodyRecord& record = w.Body(id, where);
  if (record.ownedByCollider) {
    throw std::logic_error(std::string(where) + ": body " + std::to_string(id.index) +
                           " belongs to a collider added without a body; remove the collider instead");
  }
  // The Box2D body goes while the collider records still exist, so the slot indices in its fixture
  // tags still name something as the contacts end.
  w.world.DestroyBody(record.body);  // its contacts end here, its fixtures go with it
  for (const std::uint32_t index : record.colliders) {
    w.recorder.Forget(index);
    w.colliders.Remove(w.colliders.IdAt(index));
  }
  // Last, because the loop above reads the collider list out of this very record.
  w.bodies.Remove(id);
}

bool PhysicsWorld::IsAlive(BodyId id) const { return impl_->bodies.Find(id) != nullptr; }

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
  return FromB2Type(impl_->Body(id, "PhysicsWorld::GetBodyType").body->GetType());
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
  constexpr const char* where = "PhysicsWorld::SetBodyType";
  impl_->RequireOutsideStep(where);
  BodyRecord& record = impl_->Body(id, where);
  // SetType makes Box2D recompute the mass from the fixtures, whose density is 0, so the wanted
  // mass has to be applied again afterwards. It survives a spell as static or kinematic because
  // the record keeps it.
  record.body->SetType(ToB2Type(type));
  impl_->ApplyMass(record);
}

// Read from the record, not from Box2D, which reports 0 for a body that is not dynamic.
float PhysicsWorld::GetMass(BodyId id) const { return impl_->Body(id, "PhysicsWorld::GetMass").mass; }

void PhysicsWorld::SetMass(BodyId id, float kilograms) {
  constexpr const char* where = "PhysicsWorld::SetMass";
  impl_->RequireOutsideStep(where);
  RequirePositive(kilograms, where, "mass");
  BodyRecord& record = impl_->Body(id, where);
  record.mass = kilograms;
  // On a static or kinematic body this does nothing for now; the stored value takes effect when
  // SetBodyType makes the body dynamic.
  impl_->ApplyMass(record);
}

float PhysicsWorld::GetGravityScale(BodyId id) const {
  return impl_->Body(id, "PhysicsWorld::GetGravityScale").body->GetGravityScale();
}

void PhysicsWorld::SetGravityScale(BodyId id, float scale) {
  constexpr const char* where = "PhysicsWorld::SetGravityScale";
  RequireFinite(scale, where, "gravity scale");
  b2Body& body = *impl_->Body(id, where).body;
  body.SetGravityScale(scale);
  // Box2D does not wake a body for a new gravity scale, so one asleep in mid-air would keep
  // hanging there.
  body.SetAwake(true);
}

float PhysicsWorld::GetLinearDrag(BodyId id) const {
  return impl_->Body(id, "PhysicsWorld::GetLinearDrag").body->GetLinearDamping();
}

void PhysicsWorld::SetLinearDrag(BodyId id, float drag) {
  constexpr const char* where = "PhysicsWorld::SetLinearDrag";
  RequireNonNegative(drag, where, "linear drag");
  // No wake-up is needed: a sleeping body has no velocity for drag to act on.
  impl_->Body(id, where).body->SetLinearDamping(drag);
}

float PhysicsWorld::GetAngularDrag(BodyId id) const {
  return impl_->Body(id, "PhysicsWorld::GetAngularDrag").body->GetAngularDamping();
}

void PhysicsWorld::SetAngularDrag(BodyId id, float drag) {
  constexpr const char* where = "PhysicsWorld::SetAngularDrag";
  RequireNonNegative(drag, where, "angular drag");
  impl_->Body(id, where).body->SetAngularDamping(drag);
}

bool PhysicsWorld::IsSimulated(BodyId id) const {
  return impl_->Body(id, "PhysicsWorld::IsSimulated").body->IsEnabled();
}

// Box2D's disabled body is exactly "not simulated": out of the broad phase, so no contacts
// and no queries, not integrated, pose and velocity kept. Its touching contacts end here.
void PhysicsWorld::SetSimulated(BodyId id, bool simulated) {
  constexpr const char* where = "PhysicsWorld::SetSimulated";
  // Enabling or disabling adds or removes broad-phase proxies, which Box2D forbids while it is
  // stepping.
  impl_->RequireOutsideStep(where);
  impl_->Body(id, where).body->SetEnabled(simulated);
}

Vec2 PhysicsWorld::GetVelocity(BodyId id) const {
  return FromB2(impl_->Body(id, "PhysicsWorld::GetVelocity").body->GetLinearVelocity());
}

void PhysicsWorld::SetVelocity(BodyId id, Vec2 velocity) {
  constexpr const char* where = "PhysicsWorld::SetVelocity";
  RequireFinite(velocity, where, "velocity");
  b2Body& body = *impl_->Body(id, where).body;
  body.SetLinearVelocity(ToB2(velocity));
  // Box2D itself wakes the body only for a nonzero velocity; this covers zero as well. A static
  // body ignores both calls.
  body.SetAwake(true);
}

float PhysicsWorld::GetAngularVelocity(BodyId id) const {
  return Degrees(impl_->Body(id, "PhysicsWorld::GetAngularVelocity").body->GetAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(BodyId id, float degreesPerSecond) {
  constexpr const char* where = "PhysicsWorld::SetAngularVelocity";
  RequireFinite(degreesPerSecond, where, "angular velocity");
  b2Body& body = *impl_->Body(id, where).body;
  // Box2D counts in radians per second; the public side uses degrees, so the getter converts back.
  body.SetAngularVelocity(Radians(degreesPerSecond));
  body.SetAwake(true);
}

// Box2D keeps added forces until the end of the next step and then clears them: exactly a
// continuous force over one step.
void PhysicsWorld::AddForce(BodyId id, Vec2 force, ForceMode mode) {
  constexpr const char* where = "PhysicsWorld::AddForce";
  RequireFinite(force, where, "force");
  b2Body& body = *impl_->Body(id, where).body;
  if (mode == ForceMode::Force) {
    // Acts at the centre of mass, so it adds no spin. The flag wakes a sleeping body, which would
    // otherwise ignore the push. Box2D disregards forces and impulses on bodies that are not
    // dynamic.
    body.ApplyForceToCenter(ToB2(force), true);
  } else {
    body.ApplyLinearImpulseToCenter(ToB2(force), true);
  }
}

void PhysicsWorld::AddTorque(BodyId id, float torque, ForceMode mode) {
  constexpr const char* where = "PhysicsWorld::AddTorque";
  RequireFinite(torque, where, "torque");
  b2Body& body = *impl_->Body(id, where).body;
  if (mode == ForceMode::Force) {
    body.ApplyTorque(torque, true);
  } else {
    // An impulse changes the spin at once by torque / inertia. A body whose inertia ApplyMass left
    // at 0 does not respond, nor does one with fixed rotation.
    body.ApplyAngularImpulse(torque, true);
  }
}

Pose PhysicsWorld::GetPose(BodyId id) const {
  const b2Body& body = *impl_->Body(id, "PhysicsWorld::GetPose").body;
  // The position is the body origin, which differs from the centre of mass when the colliders sit
  // off-centre.
  return Pose{FromB2(body.GetPosition()), Degrees(body.GetAngle())};
}

bool PhysicsWorld::AwakePose(BodyId id, Pose& pose) const {
  const b2Body& body = *impl_->Body(id, "PhysicsWorld::AwakePose").body;
  // On false the caller's pose is left untouched, so it must already hold the last known
  // placement.
  if (!body.IsAwake() || !body.IsEnabled()) return false;
  pose = Pose{FromB2(body.GetPosition()), Degrees(body.GetAngle())};
  return true;
}

void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
  constexpr const char* where = "PhysicsWorld::SetPose";
  impl_->RequireOutsideStep(where);
  RequireFinite(pose.position, where, "position");
  RequireFinite(pose.angle, where, "angle");
  b2Body& body = *impl_->Body(id, where).body;
  // A teleport: velocities are kept and nothing between the old and new place is hit.
  body.SetTransform(ToB2(pose.position), Radians(pose.angle));
  // A static body moved under a sleeping one would not wake it: wake what it touches.
  if (body.GetType() != b2_staticBody) body.SetAwake(true);
  // The contact list still describes the place the body has just left, so this reaches the
  // neighbours that may have been resting on it and must now fall.
  for (b2ContactEdge* edge = body.GetContactList(); edge != nullptr; edge = edge->next) edge->other->SetAwake(true);
}

}  // namespace pd::engine
