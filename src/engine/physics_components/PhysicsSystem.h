#pragma once
// Ties the Rigidbody2D and Collider2D components to the physics world: before each step it
// pushes code-moved objects, changed fields, rescaled shapes and changed materials into the
// world (looking only after a noted physics edit, see engine/core/PhysicsEdits.h); after it, it
// writes simulated poses back and hands the contact and trigger reports to the behaviours of
// both objects. Its members live in PhysicsSystem.cpp (life and step order), BodySync.cpp,
// ColliderSync.cpp and ContactDelivery.cpp.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "engine/box2d_world/PhysicsWorld.h"
#include "engine/core/PhysicsEdits.h"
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
  enum class ColliderKind { Circle, Box, Polygon, Edge, Other };
  /// What a collider's world shape was built from: it is rebuilt only when one of these changes.
  struct ShapeInputs {
    Vec2 offset{};
    Vec2 scale{};
    float radius = 0.0f;
    Vec2 size{};
    std::vector<Vec2> points;
  };
  // What the write-back reads every step comes first, in the entry's first cache lines.
  struct alignas(64) BodyEntry {
    SceneObject* object = nullptr;  // the component's, for its life: the write-back reads it, not the component
    BodyId id{};
    Pose written{};           // the pose last pushed or written back
    unsigned rootVersion = 0;  // the transform version at the last check, while
    bool wasRoot = false;      // its object had no parent then
    bool out = false;          // taken out of the simulation (a value it cannot hold)
    bool awake = true;         // Box2D had it awake at the last write-back
    BodyDef pushed{};          // the component's values as the world last took them (and fixedRotation)
    Rigidbody2D* component = nullptr;
    std::uint64_t poseStamp = 0;  // the transform chain's stamp when `written` was taken
    // While out: the transform chain's stamp and the component's values at the last try; a
    // change of either gives the body another try.
    std::uint64_t outStamp = 0;
    BodyDef outFields{};
  };
  struct ColliderEntry;
  /// What of its object's transform a collider's quick test relies on being noted.
  enum class TransformWatch : std::uint8_t { None, Place, Size };
  /// What the quick test of a circle or box collider compares, as raw bits: its fields and its
  /// object's as they were at its last full sync. While all are equal, nothing it was built
  /// from has changed. One flat list per kind and placement (on its own static body or on a
  /// rigid body), so that the test reads the type's fields and nothing else. The test runs
  /// only after a noted physics edit: the views' transforms are watched for it.
  struct QuickView {
    const Collider2D* component = nullptr;
    const SceneObject* object = nullptr;  // the component's, for its life: read beside it, not after it
    ColliderEntry* entry = nullptr;
    const PhysicsMaterial2D* material = nullptr;
    std::uint64_t offset = 0;
    std::uint64_t extent = 0;  // the radius, or the size
    std::uint64_t place = 0;   // own static body: the transform version; on a body: the scale
    int layer = 0;
    bool trigger = false;
  };
  struct ColliderEntry {
    Collider2D* component = nullptr;
    bool full = true;      // takes the full path next step: a rebuild or retry due, or no quick test
    bool check = false;    // its quick test saw a difference this step
    int viewList = -1;     // which list of quick views holds it, and where
    std::size_t view = 0;
    TransformWatch watch = TransformWatch::None;  // what it watches of its object's transform
    ColliderKind kind = ColliderKind::Other;
    ColliderId id{};
    BodyEntry* body = nullptr;  // the rigid body it sits on; null: a static body of its own
    BodyId attachedTo{};        // the rigid body's, or the collider's own static body
    bool ownStaticBody = true;
    ShapeInputs built;
    bool trigger = false;
    int layer = 0;
    const PhysicsMaterial2D* material = nullptr;
    Pose written{};
    std::uint64_t poseStamp = 0;
    bool rebuild = false;  // its object's rigid body came or went
    bool wasRoot = false;  // its object had no parent at the last check,
    unsigned rootVersion = 0;  // and this transform version
    bool out = false;      // taken out of the world (a shape it cannot hold)
  };
  /// Takes the quick view after a full sync (a kind without one always takes the full path).
  void TakeQuickView(ColliderEntry& entry);
  /// The entry takes the full path at the next sync.
  void MarkFull(ColliderEntry& entry);
  /// The list of quick views for the entry as it now is; -1 for a kind without a quick test.
  static int ViewListOf(const ColliderEntry& entry);
  /// What the entry watches of its object's transform while it is in `list`.
  static TransformWatch WatchFor(const ColliderEntry& entry, int list);
  void AddView(ColliderEntry& entry, int list);
  void RemoveView(ColliderEntry& entry);
  /// Marks each collider of the list whose quick test sees a difference; true if any did.
  template <class C, bool kOnBody>
  static bool Poll(std::vector<QuickView>& views);
  /// The slower test when the quick one saw a difference: a collider on a moving body whose
  /// scale is as it was, or a child whose world pose did not change, is still unchanged.
  static bool Settled(const ColliderEntry& entry);
  /// Pushes every body's changes (and counts the bodies under a parent).
  void SyncBodies();
  /// Pushes the colliders' changes: after an edit, those the quick views find changed; always,
  /// those on child objects and those due for the full path.
  void SyncColliders(bool edited);
  void SyncBody(BodyEntry& entry);
  /// Pushes the pose of an object moved by code; PushFields, the fields that changed.
  void PushPose(BodyEntry& entry);
  void PushFields(BodyEntry& entry);
  /// Remembers the object's transform as the world now has it (by version, and by stamp).
  static void NoteTransform(BodyEntry& entry);
  void SyncCollider(ColliderEntry& entry);
  void CreateCollider(ColliderEntry& entry);
  void SyncMaterials();
  /// A body or collider whose values the world refused, or whose pose went non-finite, leaves
  /// the simulation with a warning: one bad value must not stop every later step.
  void TakeOut(BodyEntry& entry, const std::string& why);
  void TakeOut(ColliderEntry& entry, const std::string& why);
  /// Tries an out collider again when what it is built from has changed.
  void RetryOut(ColliderEntry& entry);
  /// Tries an out body again when code moved its object or changed one of its values.
  void RetryOut(BodyEntry& entry);
  void WriteBack();
  struct Report {
    ContactEvent event;
    Collider2D* a = nullptr;  // null once it left the world (a hook may disable or destroy it)
    Collider2D* b = nullptr;
  };
  /// Keeps the step's reports with their two colliders.
  void TakeEvents(const std::vector<ContactEvent>& events);
  /// Clears a collider that leaves the world from the reports not yet handed out.
  void ForgetReports(const Collider2D& collider);
  void Dispatch();
  /// Hands the report to the behaviours of its collider A's object (toA) or B's.
  void Deliver(const Report& report, bool toA);
  /// The registered rigid body on `object`, if any (the first one on it).
  BodyEntry* RegisteredBodyOn(const SceneObject& object, const Rigidbody2D* except = nullptr) const;
  /// Takes the collider's own shape fields (offset, radius, size, points) into `inputs`; true
  /// when they differ from what it held.
  static bool ReadShapeFields(const Collider2D& collider, ColliderKind kind, ShapeInputs& inputs);
  /// Takes the object's world scale into `inputs`; true when it changed.
  static bool ReadScale(const Collider2D& collider, ShapeInputs& inputs);

  PhysicsWorld physics_;
  // Entries live on the heap so that colliders can point at their body's entry.
  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  std::vector<std::unique_ptr<ColliderEntry>> colliders_;
  std::unordered_map<const Rigidbody2D*, BodyEntry*> bodyOf_;
  // Circles on their own static bodies, circles on rigid bodies, then the same for boxes; then
  // colliders on child objects, whose world pose a change up the chain may move (looked at
  // every step); last, polygons and edges on root objects (looked at in full after an edit).
  static constexpr int kChildViews = 4;
  static constexpr int kPointViews = 5;
  std::vector<QuickView> views_[kPointViews + 1];
  // The run's count of physics edits at the last look over the bodies and quick views.
  std::uint64_t seenEdits_ = 0;
  // Bodies on objects under a parent, as the last look over every body found them.
  std::size_t childBodies_ = 0;
  // Some entry is marked for the full path.
  bool fullPending_ = false;
  std::unordered_map<const void*, ColliderEntry*> colliderOf_;  // by component (the fixtures' user pointer)
  std::vector<Report> events_;  // the last step's reports, the buffer reused from step to step
  size_t eventCount_ = 0;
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
