// Rigid bodies between the components and the world: their changes pushed before a step,
// their simulated poses written back after it, and the bodies the world cannot hold taken out.
#include <cmath>
#include <string>

#include "engine/core/ObjectPaths.h"
#include "engine/physics_components/GlueValues.h"
#include "engine/physics_components/PhysicsAccess.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "platform/Log.h"

namespace pd::engine {

namespace glue = physics_glue;

[[gnu::always_inline]] inline void PhysicsSystem::SyncBody(BodyEntry& e) {
  Rigidbody2D& rb = *e.component;
  const SceneObject& object = *e.object;
  // A root object (the usual case) was moved by code only if its own transform changed.
  const bool still = object.Parent() == nullptr ? e.wasRoot && e.rootVersion == VersionOf(object.GetTransform())
                                                : glue::PoseStamp(object) == e.poseStamp;
  if (!still) PushPose(e);
  if (!glue::SameFields(rb, e.pushed)) PushFields(e);
}

void PhysicsSystem::NoteTransform(BodyEntry& e) {
  const SceneObject& object = *e.object;
  e.poseStamp = glue::PoseStamp(object);
  e.wasRoot = object.Parent() == nullptr;
  e.rootVersion = VersionOf(object.GetTransform());
}

void PhysicsSystem::PushPose(BodyEntry& e) {
  NoteTransform(e);
  const Pose now = glue::PoseOf(*e.object);
  if (!glue::Near(now, e.written)) {
    physics_.SetPose(e.id, now);
    e.written = now;
  }
}

void PhysicsSystem::PushFields(BodyEntry& e) {
  const Rigidbody2D& rb = *e.component;
  BodyDef& p = e.pushed;
  if (rb.mass != p.mass) physics_.SetMass(e.id, p.mass = rb.mass);
  if (rb.gravityScale != p.gravityScale) physics_.SetGravityScale(e.id, p.gravityScale = rb.gravityScale);
  if (rb.linearDrag != p.linearDrag) physics_.SetLinearDrag(e.id, p.linearDrag = rb.linearDrag);
  if (rb.angularDrag != p.angularDrag) physics_.SetAngularDrag(e.id, p.angularDrag = rb.angularDrag);
  if (rb.simulated != p.simulated) physics_.SetSimulated(e.id, p.simulated = rb.simulated);
  const BodyType type = glue::ToEngine(rb.bodyType);
  if (type != p.type) physics_.SetBodyType(e.id, p.type = type);
  p.fixedRotation = rb.fixedRotation;  // the world's body keeps what it was made with; write-backs follow this
}

void PhysicsSystem::TakeOut(BodyEntry& e, const std::string& why) {
  e.out = true;
  e.outStamp = glue::PoseStamp(*e.object);
  e.outFields = glue::FieldsOf(*e.component);
  if (physics_.IsAlive(e.id)) physics_.SetSimulated(e.id, e.pushed.simulated = false);
  Log::Warning("physics: the body of '" + PathOf(*e.object) + "' is taken out of the simulation: " + why);
}

void PhysicsSystem::RetryOut(BodyEntry& e) {
  const Rigidbody2D& rb = *e.component;
  const std::uint64_t stamp = glue::PoseStamp(*e.object);
  if (stamp == e.outStamp && glue::SameFields(rb, e.outFields)) return;
  e.outStamp = stamp;
  e.outFields = glue::FieldsOf(rb);
  try {
    // From the object's pose, at rest: what the world held for it may be the non-finite values
    // that took it out.
    const Pose now = glue::PoseOf(*e.object);
    physics_.SetPose(e.id, now);
    physics_.SetVelocity(e.id, {});
    physics_.SetAngularVelocity(e.id, 0.0f);
    e.written = now;
    NoteTransform(e);
    PushFields(e);
    e.out = false;
    e.awake = true;
    Log::Info("physics: the body of '" + PathOf(*e.object) + "' is back in the simulation");
  } catch (const std::invalid_argument&) {
    // still a value the world cannot take: it stays out, warned once
  }
}

void PhysicsSystem::SyncBodies() {
  childBodies_ = 0;
  for (const auto& b : bodies_) {
    childBodies_ += b->object->Parent() != nullptr ? 1 : 0;
    if (b->out) {
      RetryOut(*b);
      continue;
    }
    try {
      SyncBody(*b);
    } catch (const std::invalid_argument& e) {
      TakeOut(*b, e.what());
    }
  }
}

void PhysicsSystem::WriteBack() {
  // The poses written here are the world's own: they change nothing the next sync must look
  // at (a body's colliders follow the body), so these writes' notes are taken as seen.
  const bool seen = physics_edits::count == seenEdits_;
  for (const auto& entry : bodies_) {
    BodyEntry& b = *entry;
    if (b.out || !b.pushed.simulated || b.pushed.type == BodyType::Static) continue;
    // A body asleep since the last write-back has not moved; one that fell asleep during this
    // step moved first, so it is read once more.
    Pose pose;
    const bool awake = physics_.AwakePose(b.id, pose);
    if (!awake && !b.awake) continue;
    if (!awake) pose = physics_.GetPose(b.id);
    b.awake = awake;
    if (!std::isfinite(pose.position.x) || !std::isfinite(pose.position.y) || !std::isfinite(pose.angle)) {
      TakeOut(b, "its pose is no longer a finite number");
      continue;
    }
    if (glue::Near(pose, b.written)) continue;
    SceneObject& object = *b.object;
    Transform& t = object.GetTransform();
    if (object.Parent() == nullptr) {
      // A root: world and local values are one, so the pose written is the pose read back.
      const Vec3 old = t.LocalPosition();
      TransformAccess::SetLocalPosition(t, {pose.position.x, pose.position.y, old.z});
      if (!b.pushed.fixedRotation) TransformAccess::SetLocalRotation(t, pose.angle);
      b.written = Pose{pose.position, t.LocalRotation()};
    } else {
      const Vec3 old = t.Position();
      t.SetPosition({pose.position.x, pose.position.y, old.z});
      if (!b.pushed.fixedRotation) t.SetRotation(pose.angle);
      b.written = glue::PoseOf(object);
    }
    b.wasRoot = object.Parent() == nullptr;
    b.rootVersion = VersionOf(t);
    if (!b.wasRoot) b.poseStamp = glue::PoseStamp(object);  // a root is checked by its version alone
  }
  if (seen) seenEdits_ = physics_edits::count;
}

}  // namespace pd::engine
