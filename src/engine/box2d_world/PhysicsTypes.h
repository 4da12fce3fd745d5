#pragma once
// Plain values of the 2D physics layer: handles, definitions with their defaults, contact
// reports and ray hits. World units are metres, angles are degrees, times are game time.
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "platform/Math.h"

namespace pd::engine {

/// A small handle to a body or collider of one PhysicsWorld; a default handle names nothing.
/// A handle outlives what it names: using it afterwards is reported, never undefined.
template <class Tag>
struct PhysicsHandle {
  static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;
  std::uint32_t index = kNoIndex;
  std::uint32_t generation = 0;

  /// True when the handle was ever given out (it may still be stale).
  constexpr bool IsSet() const { return index != kNoIndex; }
  constexpr bool operator==(const PhysicsHandle&) const = default;
};
using BodyId = PhysicsHandle<struct BodyTag>;
using ColliderId = PhysicsHandle<struct ColliderTag>;

/// The largest settings the world takes: more solver passes would make every step slower
/// with nothing to show for it, and a stronger gravity than this flings bodies off the scene
/// in one step.
inline constexpr int kMaxSolverIterations = 100;
inline constexpr float kMaxGravity = 1000.0f;  ///< m/s², either component

/// World-wide settings; each may change at any time between steps.
struct PhysicsSettings {
  Vec2 gravity{0.0f, -9.81f};  ///< m/s²
  float fixedStep = 0.02f;     ///< game seconds simulated by one Step()
  int velocityIterations = 8;  ///< solver passes on velocities, per step
  int positionIterations = 3;  ///< solver passes on positions, per step
  /// m/s: a contact closing slower than this does not bounce. Box2D's usual 1 m/s would
  /// leave a slow ball dead on a bouncer. The price: a body bouncing on a floor settles only
  /// when this exceeds g·dt / (1 − bounciness), 0.49 m/s for bounciness 0.6 at 0.02 s; a
  /// bouncier one keeps hopping, each hop a new contact.
  float restitutionThreshold = 0.5f;
};

/// Surface of a collider, shared between colliders through std::shared_ptr: a change to a
/// field reaches every collider that uses it at the next step, touching contacts included.
/// Two surfaces in contact bounce with the larger bounciness and rub with sqrt(f1·f2).
struct PhysicsMaterial {
  float bounciness = 0.0f;  ///< restitution: 0 no bounce, 1 elastic, above 1 gains speed
  float friction = 0.4f;    ///< Coulomb coefficient, usually 0..1
};

enum class BodyType { Static, Kinematic, Dynamic };

/// How AddForce / AddTorque act.
enum class ForceMode {
  Force,    ///< continuous: accumulated, acts over the next step only (Δv = F·dt/m)
  Impulse,  ///< at once: Δv = J/m
};

/// A body's placement: where its origin is and how it is turned.
struct Pose {
  Vec2 position{};     ///< metres
  float angle = 0.0f;  ///< degrees, counter-clockwise
};

/// Everything a new body needs; the defaults make a plain falling body.
struct BodyDef {
  BodyType type = BodyType::Dynamic;
  Pose pose{};
  float mass = 1.0f;           ///< kg, exact whatever the colliders' area (dynamic bodies)
  float gravityScale = 1.0f;   ///< multiplies the world's gravity
  float linearDrag = 0.0f;     ///< 1/s: v ← v / (1 + dt·drag) each step
  float angularDrag = 0.05f;   ///< 1/s, the same law on the spin
  bool simulated = true;       ///< off: stays put, no contacts, invisible to rays
  bool bullet = false;         ///< continuous collision against other moving bodies too
  bool fixedRotation = false;  ///< never turns
};

/// A circle in body coordinates.
struct CircleShape {
  Vec2 center{};        ///< metres from the body origin
  float radius = 0.5f;  ///< metres, > 0
};

/// A rectangle in body coordinates.
struct BoxShape {
  Vec2 center{};          ///< metres from the body origin
  Vec2 size{1.0f, 1.0f};  ///< full width and height, metres, > 0
  float angle = 0.0f;     ///< degrees, relative to the body
};

/// A simple polygon (convex or not, either winding) in body coordinates; concave or large
/// outlines are split into convex pieces that act as one collider.
struct PolygonShape {
  std::vector<Vec2> points;  ///< at least 3, enclosing some area
};

/// An open line through the points, solid from both sides (repeat the first point to close
/// it); it has no area, so it adds nothing to a body's spin inertia.
struct EdgeShape {
  std::vector<Vec2> points;  ///< at least 2 distinct
};

using ColliderShape = std::variant<CircleShape, BoxShape, PolygonShape, EdgeShape>;

/// Everything a new collider needs.
struct ColliderDef {
  ColliderShape shape = CircleShape{};
  bool isTrigger = false;                     ///< reports overlaps, never pushes
  std::shared_ptr<PhysicsMaterial> material;  ///< null: the world's default material
  void* user = nullptr;                       ///< handed back in contacts and ray hits
  int layer = 0;                              ///< 0..31, matched by ray-cast masks
};

/// A contact or trigger overlap that began during the last step, between colliders A and B.
/// Valid until the next step; the user pointers are as they were at the time of the step.
struct ContactEvent {
  ColliderId colliderA{};
  ColliderId colliderB{};
  void* userA = nullptr;
  void* userB = nullptr;
  bool isTrigger = false;   ///< one of the two is a trigger: an overlap, no push
  Vec2 point{};             ///< world metres; for an overlap, the middle of the overlap box
  Vec2 normal{};            ///< unit, pointing from A to B; (0, 0) for an overlap
  Vec2 relativeVelocity{};  ///< m/s, B's velocity minus A's at the point, before the bounce
};

/// The collider a ray met first.
struct RayHit {
  ColliderId collider{};
  void* user = nullptr;
  Vec2 point{};           ///< world metres
  Vec2 normal{};          ///< unit, facing the ray; for a start inside, minus the direction
  float distance = 0.0f;  ///< metres from the origin; 0 for a start inside
};

}  // namespace pd::engine
