#pragma once
// The physics system's way into the private state of the physics components.
#include "engine/core/ObjectRecord.h"
#include "platform/Physics2D.h"
#include "platform/SceneObject.h"

namespace pd {

struct PhysicsAccess {
  static bool& InWorld(Rigidbody2D& body) { return body.inWorld_; }
  static bool InWorld(const Rigidbody2D& body) { return body.inWorld_; }
  static bool& InWorld(Collider2D& collider) { return collider.inWorld_; }
  static Vec2& PendingVelocity(Rigidbody2D& body) { return body.pendingVelocity_; }
  static Vec2 PendingVelocity(const Rigidbody2D& body) { return body.pendingVelocity_; }
  /// A body or a collider's quick test starts (+1) or stops (-1) relying on the transform's
  /// changes being noted: all of them (it places the body or collider) or only its scale's (it
  /// sizes a collider on a rigid body).
  static void Watch(Transform& t, bool place, int delta) {
    engine::ObjectRecord& record = engine::TransformAccess::RecordOf(t);
    unsigned& watchers = place ? record.placeWatchers : record.sizeWatchers;
    watchers = static_cast<unsigned>(static_cast<int>(watchers) + delta);
  }
};

}  // namespace pd
