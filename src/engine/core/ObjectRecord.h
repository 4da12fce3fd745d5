#pragma once
// What the engine keeps of each scene object beside it, out of the game's sight: how often the
// transform changed and who relies on hearing of it. The world stores each object together
// with its record (StoredObject), so the record is near the object it describes.
#include "engine/core/PhysicsEdits.h"
#include "platform/SceneObject.h"

namespace pd::engine {

struct ObjectRecord {
  // Grows on every change of the transform (the physics layer and the UI compare it).
  unsigned transformVersion = 0;
  // Rigid bodies and colliders of the physics layer that this transform places (a body, or a
  // collider on its own static body: any change moves them) or sizes (a collider on a rigid
  // body: only the scale shapes it). While any watch, a change is noted for physics.
  unsigned placeWatchers = 0;
  unsigned sizeWatchers = 0;
};

/// One object of the world and its record, allocated together; aligned so that the record and
/// the object's transform share the first cache line (the parent and layer, also read every
/// physics step, come next).
struct alignas(64) StoredObject {
  explicit StoredObject(std::string name) : object(std::move(name), record) {}
  ObjectRecord record;
  SceneObject object;
};

/// The engine's way into a transform: its record, and its setters inline for the loops that
/// place many objects a step (the public setters are these, out of line).
struct TransformAccess {
  static ObjectRecord& RecordOf(Transform& t) { return t.record_; }
  static const ObjectRecord& RecordOf(const Transform& t) { return t.record_; }

  static void SetLocalPosition(Transform& t, Vec3 p) {
    t.localPosition_ = p;
    Changed(t.record_, t.record_.placeWatchers);
  }
  static void SetLocalScale(Transform& t, Vec3 s) {
    t.localScale_ = s;
    Changed(t.record_, t.record_.placeWatchers | t.record_.sizeWatchers);
  }
  static void SetLocalRotation(Transform& t, float degrees) {
    t.localRotation_ = degrees;
    Changed(t.record_, t.record_.placeWatchers);
  }

 private:
  /// Counts a change of the transform, and notes it for physics while a body or collider
  /// relies on hearing of it (`watchers`: the counts that the change concerns).
  static void Changed(ObjectRecord& record, unsigned watchers) {
    ++record.transformVersion;
    if (watchers != 0) physics_edits::Note();
  }
};

/// Grows on every change of the transform; only its changes mean anything.
inline unsigned VersionOf(const Transform& t) { return TransformAccess::RecordOf(t).transformVersion; }

}  // namespace pd::engine
