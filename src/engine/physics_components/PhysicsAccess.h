#pragma once
// The physics system's way into the private state of the physics components.
#include "platform/Physics2D.h"

namespace pd {

struct PhysicsAccess {
  static bool& InWorld(Rigidbody2D& body) { return body.inWorld_; }
  static bool InWorld(const Rigidbody2D& body) { return body.inWorld_; }
  static bool& InWorld(Collider2D& collider) { return collider.inWorld_; }
  static Vec2& PendingVelocity(Rigidbody2D& body) { return body.pendingVelocity_; }
  static Vec2 PendingVelocity(const Rigidbody2D& body) { return body.pendingVelocity_; }
};

}  // namespace pd
