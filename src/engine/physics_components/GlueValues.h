#pragma once
// The values the physics glue compares and pushes, shared by its source files: poses, pose
// stamps, raw bits, a rigid body's fields as the world takes them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/box2d_world/PhysicsTypes.h"
#include "engine/core/ObjectRecord.h"
#include "platform/Physics2D.h"
#include "platform/SceneObject.h"

namespace pd::engine::physics_glue {

inline BodyType ToEngine(pd::BodyType t) {
  switch (t) {
    case pd::BodyType::Kinematic:
      return BodyType::Kinematic;
    case pd::BodyType::Static:
      return BodyType::Static;
    case pd::BodyType::Dynamic:
      break;
  }
  return BodyType::Dynamic;
}

inline Pose PoseOf(const SceneObject& object) {
  const Transform& t = object.GetTransform();
  return Pose{t.Position().XY(), t.Rotation()};
}

inline bool Near(const Pose& a, const Pose& b) {
  constexpr float kEpsilon = 1e-5f;
  return std::abs(a.position.x - b.position.x) < kEpsilon && std::abs(a.position.y - b.position.y) < kEpsilon &&
         std::abs(a.angle - b.angle) < 1e-3f;
}

/// Changes whenever the object's world pose may have: a change of its transform or of any
/// transform up its parent chain, or a new parent (the chain's transforms and versions mixed).
inline std::uint64_t PoseStamp(const SceneObject& object) {
  std::uint64_t stamp = 0x9E3779B97F4A7C15ull;
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    const Transform& t = o->GetTransform();
    stamp = (stamp ^ reinterpret_cast<std::uintptr_t>(&t)) * 0x100000001B3ull;
    stamp = (stamp ^ engine::VersionOf(t)) * 0x100000001B3ull;
  }
  return stamp;
}

/// A value's bits: equal bits are an equal value, so one integer test compares several
/// fields (a float that turns -0 from 0 costs one needless rebuild, nothing more).
template <class T>
inline std::uint64_t Bits(const T& value) {
  static_assert(sizeof(T) <= sizeof(std::uint64_t) && std::is_trivially_copyable_v<T>);
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof(T));
  return bits;
}

/// Shapes need some size: Box2D rejects degenerate fixtures.
inline float AtLeast(float v) { return std::max(std::abs(v), 1e-4f); }

/// A rigid body's values that may change while it is in the world (pose and bullet aside;
/// fixed rotation is the world body's from its making, and the write-back follows the field).
inline BodyDef FieldsOf(const Rigidbody2D& rb) {
  BodyDef d;
  d.type = ToEngine(rb.bodyType);
  d.mass = rb.mass;
  d.gravityScale = rb.gravityScale;
  d.linearDrag = rb.linearDrag;
  d.angularDrag = rb.angularDrag;
  d.simulated = rb.simulated;
  d.fixedRotation = rb.fixedRotation;
  return d;
}

/// One test of all the fields, for the usual case that none changed.
[[gnu::always_inline]] inline bool SameFields(const Rigidbody2D& rb, const BodyDef& p) {
  const std::uint64_t diff =
      (Bits(rb.mass.Get()) ^ Bits(p.mass)) | (Bits(rb.gravityScale.Get()) ^ Bits(p.gravityScale)) |
      (Bits(rb.linearDrag.Get()) ^ Bits(p.linearDrag)) | (Bits(rb.angularDrag.Get()) ^ Bits(p.angularDrag)) |
      static_cast<unsigned>((rb.simulated != p.simulated) | (ToEngine(rb.bodyType) != p.type) |
                            (rb.fixedRotation != p.fixedRotation));
  return diff == 0;
}

}  // namespace pd::engine::physics_glue
