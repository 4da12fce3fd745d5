#pragma once
// PhysicsWorld: the engine's 2D physics, a thin owner of one Box2D world. Bodies and
// colliders are named by handles; each collider carries an opaque user pointer that comes
// back in contact reports and ray hits, so the component glue can find its way home.
//
// Nothing here runs game code inside the Box2D step: contacts are recorded during it and
// handed out by Step() after it, so every call below is made between steps.
//
// Programmer errors (a stale handle, a call during the step) throw std::logic_error; bad
// values (a shape with no area, a mass of 0, a non-finite number) throw
// std::invalid_argument before anything changes. Each message names the call and the fault.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/box2d_world/PhysicsTypes.h"

namespace pd::engine {

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const PhysicsSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- settings ----------------------------------------------------------------------------
  /// Gravity, fixed step, iterations and restitution threshold in use.
  const PhysicsSettings& Settings() const;
  /// Replaces all settings; they take effect at the next step.
  void SetSettings(const PhysicsSettings& settings);
  /// The material of colliders that name none; shared, so it may be changed too.
  const std::shared_ptr<PhysicsMaterial>& DefaultMaterial() const;

  // ---- bodies ------------------------------------------------------------------------------
  /// A new body with no colliders yet.
  BodyId CreateBody(const BodyDef& def);
  /// Removes the body and every collider on it (their handles turn stale).
  void DestroyBody(BodyId body);
  /// True while the handle names a body of this world.
  bool IsAlive(BodyId body) const;

  BodyType GetBodyType(BodyId body) const;
  void SetBodyType(BodyId body, BodyType type);
  /// kg; a dynamic body's mass is exactly this whatever its colliders.
  float GetMass(BodyId body) const;
  void SetMass(BodyId body, float kilograms);
  float GetGravityScale(BodyId body) const;
  void SetGravityScale(BodyId body, float scale);
  /// 1/s, see BodyDef::linearDrag.
  float GetLinearDrag(BodyId body) const;
  void SetLinearDrag(BodyId body, float drag);
  /// 1/s, see BodyDef::angularDrag.
  float GetAngularDrag(BodyId body) const;
  void SetAngularDrag(BodyId body, float drag);
  /// Off: the body keeps its pose and velocity but takes part in nothing (no contacts, no
  /// forces acting, invisible to rays) until switched on again.
  bool IsSimulated(BodyId body) const;
  void SetSimulated(BodyId body, bool simulated);

  /// m/s of the body's origin.
  Vec2 GetVelocity(BodyId body) const;
  void SetVelocity(BodyId body, Vec2 velocity);
  /// Degrees per second, counter-clockwise.
  float GetAngularVelocity(BodyId body) const;
  void SetAngularVelocity(BodyId body, float degreesPerSecond);
  /// Newtons at the centre of mass over the next step (Force), or N·s at once (Impulse).
  void AddForce(BodyId body, Vec2 force, ForceMode mode = ForceMode::Force);
  /// N·m over the next step (Force), or N·m·s at once (Impulse).
  void AddTorque(BodyId body, float torque, ForceMode mode = ForceMode::Force);
  /// Where the body is; for a collider without a body, ask ColliderBody for its own.
  Pose GetPose(BodyId body) const;
  /// The pose of a body that is awake and simulated, true; false for one asleep or not
  /// simulated, which the last step did not move (`pose` is then left as it was).
  bool AwakePose(BodyId body, Pose& pose) const;
  /// Moves the body at once (a teleport: no sweep, touching bodies are woken).
  void SetPose(BodyId body, const Pose& pose);

  // ---- colliders ---------------------------------------------------------------------------
  /// A collider on `body`, shape in the body's coordinates.
  ColliderId AddCollider(BodyId body, const ColliderDef& def);
  /// A static collider with a hidden body of its own at `pose` (move it with
  /// SetPose(ColliderBody(id), …)); the body goes with the collider.
  ColliderId AddCollider(const Pose& pose, const ColliderDef& def);
  /// Removes the collider (and its hidden body, if it has one).
  void RemoveCollider(ColliderId collider);
  /// True while the handle names a collider of this world.
  bool IsAlive(ColliderId collider) const;
  /// The body the collider sits on (its hidden one for a collider added without a body).
  BodyId ColliderBody(ColliderId collider) const;
  /// The collider's current definition.
  const ColliderDef& GetCollider(ColliderId collider) const;

  /// Disabled: no contacts, invisible to rays, adds nothing to the body's inertia.
  bool IsColliderEnabled(ColliderId collider) const;
  void SetColliderEnabled(ColliderId collider, bool enabled);
  /// A new shape at once, before the next step and query. A pair that was touching and
  /// still touches after the next step has not begun again (a ball that grows on a giver).
  void SetColliderShape(ColliderId collider, const ColliderShape& shape);
  /// A trigger reports overlaps and never pushes; a change begins contacts anew.
  void SetColliderTrigger(ColliderId collider, bool isTrigger);
  /// Null: the world's default material. Takes effect at the next step.
  void SetColliderMaterial(ColliderId collider, std::shared_ptr<PhysicsMaterial> material);
  /// 0..31, as matched by ray-cast masks.
  void SetColliderLayer(ColliderId collider, int layer);

  // ---- step and queries ----------------------------------------------------------------------
  /// One world step of Settings().fixedStep game seconds, using the forces added since the
  /// last one. Returns the contact and trigger begins of this step, each pair once per begin;
  /// the list is valid until the next call.
  const std::vector<ContactEvent>& Step();

  /// The collider of `layerMask` (bit i = layer i) under `origin` (triggers included,
  /// whatever the direction, even (0, 0); the oldest one if several), else the first one
  /// met along `direction` (normalised here) within `length` metres (at most 10 km). A zero
  /// direction with nothing under the origin, or non-finite input, hits nothing.
  std::optional<RayHit> RayCast(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pd::engine
