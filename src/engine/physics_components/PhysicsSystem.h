#pragma once
// Ties the Rigidbody2D and Collider2D components to the physics world: before each step it
// pushes code-moved objects, changed fields, rescaled shapes and changed materials into the
// world; after it, it writes simulated poses back and hands the contact and trigger reports
// to the behaviours of both objects.
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/box2d_world/PhysicsWorld.h"
#include "engine/core/World.h"
#include "platform/Physics2D.h"

namespace pd::engine {

class PhysicsSystem final : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  /// The run's physics system, or nullptr (unit tests without physics).
  static PhysicsSystem* Current();

  void Register(Rigidbody2D& body);
  void Unregister(Rigidbody2D& body);
  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);

  /// Pushes every change of the components into the world (before a step or a ray cast).
  void Sync();
  void FixedStep(float fixedStep) override;
  /// Applies a scene's "gravity", "velocityIterations", "positionIterations" settings.
  void ApplySceneSettings(const nlohmann::json& settings);

  PhysicsWorld& Physics() { return physics_; }
  /// The body of a registered component (a default handle when it has none).
  BodyId BodyOf(const Rigidbody2D& body) const;
  Collider2D* ColliderOf(void* user) const;
  std::shared_ptr<PhysicsMaterial> MaterialFor(const std::shared_ptr<PhysicsMaterial2D>& material);

 private:
  struct BodyEntry {
    Ref<Rigidbody2D> component;
    const Rigidbody2D* raw = nullptr;
    BodyId id{};
    Pose written{};  // the pose last pushed or written back
    BodyDef pushed{};  // the component's values as the world last took them
  };
  struct ColliderEntry {
    Ref<Collider2D> component;
    const Collider2D* raw = nullptr;
    ColliderId id{};
    BodyId attachedTo{};  // the rigid body's, or the collider's own static body
    bool ownStaticBody = true;
    ColliderShape shape;
    bool trigger = false;
    int layer = 0;
    const PhysicsMaterial2D* material = nullptr;
    Pose written{};
  };
  void SyncBody(BodyEntry& entry);
  void SyncCollider(ColliderEntry& entry);
  void CreateCollider(ColliderEntry& entry);
  void SyncMaterials();
  void WriteBack();
  void Dispatch(const std::vector<ContactEvent>& events);
  BodyEntry* FindBody(const Rigidbody2D* body);
  const BodyEntry* FindBody(const Rigidbody2D* body) const;

  PhysicsWorld physics_;
  std::vector<BodyEntry> bodies_;
  std::vector<ColliderEntry> colliders_;
  struct MaterialEntry {
    std::weak_ptr<PhysicsMaterial2D> source;
    const PhysicsMaterial2D* raw = nullptr;
    unsigned version = 0;
    std::shared_ptr<PhysicsMaterial> engine;
  };
  std::vector<MaterialEntry> materials_;
};

/// Registers the physics component types by name.
void RegisterPhysicsTypes();

/// The world-space shape of a collider as its object's transform places it.
ColliderShape WorldShapeOf(const Collider2D& collider, bool relativeToObject);

}  // namespace pd::engine
