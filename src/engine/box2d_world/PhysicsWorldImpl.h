#pragma once
// The inside of PhysicsWorld, shared by its three source files (world, bodies, colliders).
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/box2d_world/ContactRecorder.h"
#include "engine/box2d_world/FixtureShapes.h"
#include "engine/box2d_world/PhysicsWorld.h"
#include "engine/box2d_world/SlotTable.h"

namespace pd::engine {

struct BodyRecord {
  b2Body* body = nullptr;
  float mass = 1.0f;             // kg, re-applied whenever the fixtures change
  bool ownedByCollider = false;  // the hidden body of a collider added without one
  std::vector<std::uint32_t> colliders;
};

struct ColliderRecord {
  BodyId body{};
  ColliderDef def{};
  bool enabled = true;
  std::vector<b2Fixture*> fixtures;  // none while disabled
  std::uint64_t serial = 0;          // creation order, for "the oldest one" in ray casts
};

struct PhysicsWorld::Impl {
  explicit Impl(const PhysicsSettings& initial);

  // The look-ups are inline (they run for every body every step); a stale handle throws.
  BodyRecord& Body(BodyId id, const char* where) {
    if (BodyRecord* found = bodies.Find(id)) return *found;
    ThrowStale(id, where);
  }
  const BodyRecord& Body(BodyId id, const char* where) const {
    if (const BodyRecord* found = bodies.Find(id)) return *found;
    ThrowStale(id, where);
  }
  [[noreturn]] static void ThrowStale(BodyId id, const char* where);
  ColliderRecord& Collider(ColliderId id, const char* where);
  const ColliderRecord& Collider(ColliderId id, const char* where) const;
  /// Throws when called from inside the Box2D step (only a contact callback could).
  void RequireOutsideStep(const char* where) const;

  const PhysicsMaterial& MaterialOf(const ColliderRecord& collider) const;
  /// Makes collider `index`'s fixtures from `shapes` on its body (the collider is enabled).
  void CreateFixtures(std::uint32_t index, const std::vector<FixtureShape>& shapes);
  void DestroyFixtures(ColliderRecord& collider);
  /// Sets a dynamic body's mass to the record's, its centre and inertia from its solid fixtures.
  void ApplyMass(BodyRecord& body);
  ColliderId Attach(BodyId body, const ColliderDef& def, const std::vector<FixtureShape>& shapes);
  /// Copies every material's current values onto its fixtures and their contacts.
  void SyncMaterials();
  /// Keeps an eye on a material that a collider uses, so that a change of its values is seen.
  void Watch(const std::shared_ptr<PhysicsMaterial>& material);
  /// True once after a watched material, a collider's material or the threshold changed.
  bool MaterialsChanged();
  ContactEvent ToEvent(const RecordedBegin& begin) const;

  PhysicsSettings settings;
  std::shared_ptr<PhysicsMaterial> defaultMaterial = std::make_shared<PhysicsMaterial>();
  ContactRecorder recorder;  // declared before the world, so that it outlives it
  b2World world;
  SlotTable<BodyRecord, BodyId> bodies;
  SlotTable<ColliderRecord, ColliderId> colliders;
  std::vector<ContactEvent> events;
  std::uint64_t nextSerial = 0;
  struct WatchedMaterial {
    std::shared_ptr<PhysicsMaterial> material;
    float bounciness = 0.0f;
    float friction = 0.0f;
  };
  std::vector<WatchedMaterial> watched;  // pruned once no collider holds the material
  float syncedThreshold = -1.0f;
  bool materialsDirty = true;
};

/// Throws std::invalid_argument "<where>: <what> must be a finite number, got <value>".
void RequireFinite(float value, const char* where, const char* what);
void RequireFinite(Vec2 value, const char* where, const char* what);
/// A material value as Box2D can take it: negative or not a number becomes 0.
float NonNegative(float value);

}  // namespace pd::engine
