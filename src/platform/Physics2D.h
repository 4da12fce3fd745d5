#pragma once
// 2D physics as the game sees it: rigid bodies, colliders and triggers, shared physics
// materials, contact reports, ray casts, and the world settings. World units are metres.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace pd {

class SceneObject;

namespace detail {
/// Tells the physics layer that something it builds its world from changed.
void NotePhysicsEdit();

template <class T>
inline constexpr bool kPointsAtSomething = std::is_pointer_v<T> || requires(const T& v) {
  v.operator->();
};
}  // namespace detail

/// A physics component's field: reads as its value; every write notes a physics edit.
template <class T>
class PhysicsField {
 public:
  using Value = T;

  PhysicsField() = default;
  PhysicsField(T value) : value_(std::move(value)) {}  // reads and writes as a plain T
  PhysicsField(const PhysicsField&) = default;
  PhysicsField& operator=(const PhysicsField& other) { return *this = other.value_; }
  PhysicsField& operator=(T value) {
    value_ = std::move(value);
    detail::NotePhysicsEdit();
    return *this;
  }

  operator const T&() const { return value_; }
  const T& Get() const { return value_; }
  /// Members of the value (offset->x) and, for a pointer, of what it points at (material->Name()).
  const T* operator->() const requires(!detail::kPointsAtSomething<T>) { return &value_; }
  const T& operator->() const requires detail::kPointsAtSomething<T> { return value_; }
  explicit operator bool() const requires(!std::is_same_v<T, bool>) { return static_cast<bool>(value_); }
  /// Compares as its value does (a shared pointer with nullptr, say).
  friend bool operator==(const PhysicsField& a, const PhysicsField& b) { return a.value_ == b.value_; }
  friend bool operator==(const PhysicsField& a, const T& b) { return a.value_ == b; }

  /// The value to write in place (the field registry reads into it): noted now, written next,
  /// which is the same to the physics layer as it looks only before a step.
  T& Edit() {
    detail::NotePhysicsEdit();
    return value_;
  }

 private:
  T value_{};
};

/// A shared surface: changing its bounciness changes every collider that uses it.
/// Restitution between two colliders is the larger of the two bouncinesses.
class PhysicsMaterial2D {
 public:
  explicit PhysicsMaterial2D(std::string name, float bounciness = 0.0f, float friction = 0.4f)
      : name_(std::move(name)), bounciness_(bounciness), friction_(friction) {}
  const std::string& Name() const { return name_; }
  /// The ranges a material takes, from content and from code alike.
  static constexpr float kMaxBounciness = 4.0f;
  static constexpr float kMaxFriction = 10.0f;

  float Bounciness() const { return bounciness_; }
  /// A value outside 0..kMaxBounciness (or NaN) is refused with a warning in the log, and the
  /// material keeps its value.
  void SetBounciness(float b);
  float Friction() const { return friction_; }
  /// A value outside 0..kMaxFriction (or NaN) is refused with a warning; the old value is kept.
  void SetFriction(float f);
  /// Grows with every change (the physics layer compares it before each step).
  unsigned Version() const { return version_; }

  /// The run's material of that name (content/materials.json gives its starting values;
  /// an unknown name makes a default material and logs a warning).
  static std::shared_ptr<PhysicsMaterial2D> Named(const std::string& name);

 private:
  std::string name_;
  float bounciness_;
  float friction_;
  unsigned version_ = 0;
};

/// Written in files as the material's name.
const ValueCodec& FieldCodecOf(std::type_identity<std::shared_ptr<PhysicsMaterial2D>>);

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
/// Force: acts during the next physics step (velocity += F·dt/m). Impulse: at once (velocity += I/m).
enum class ForceMode { Force = 0, Impulse = 1 };

class Rigidbody2D : public Registered<Rigidbody2D, Component> {
 public:
  static constexpr const char* kTypeName = "Rigidbody2D";
  /// The ranges of the body's values, from files, the protocol and the setters alike.
  static constexpr float kMostMass = 1e6f;             // kg
  static constexpr float kMostGravityScale = 1000.0f;  // either way
  static constexpr float kMostDrag = 1e6f;             // 1/s
  ~Rigidbody2D() override;

  // Plain values to read and assign; each write is noted for the physics layer.
  PhysicsField<BodyType> bodyType = BodyType::Dynamic;
  PhysicsField<float> mass = 1.0f;          // kg
  PhysicsField<float> gravityScale = 1.0f;  // times the world's gravity
  PhysicsField<float> linearDrag = 0.0f;    // 1/s: v *= 1 / (1 + dt·drag) per step
  PhysicsField<float> angularDrag = 0.05f;  // 1/s
  PhysicsField<bool> simulated = true;      // off: stays put, takes part in nothing
  bool continuous = true;                   // continuous collision (fast balls do not tunnel); taken when the body is made
  PhysicsField<bool> fixedRotation = false;

  // Each setter refuses a value outside its field's range with a warning and keeps the old one.
  float Mass() const { return mass; }
  /// More than 0 and at most kMostMass.
  void SetMass(float kg);
  float GravityScale() const { return gravityScale; }
  /// -kMostGravityScale to kMostGravityScale.
  void SetGravityScale(float scale);
  float LinearDrag() const { return linearDrag; }
  /// 0 to kMostDrag.
  void SetLinearDrag(float drag);
  bool IsSimulated() const { return simulated; }
  /// Off: the body freezes where it is and has no contacts; rays do not see it.
  void SetSimulated(bool on);
  Vec2 Velocity() const;
  void SetVelocity(Vec2 v);
  float AngularVelocity() const;
  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
  /// Torque in N·m (Force mode acts during the next step) or an angular impulse.
  void AddTorque(float torque, ForceMode mode = ForceMode::Force);

  template <class T>
  static void Describe(Fields<T>& f) {
    f.Field("bodyType", &Rigidbody2D::bodyType)
        .Field("mass", &Rigidbody2D::mass, MassRange())
        .Field("gravityScale", &Rigidbody2D::gravityScale, GravityScaleRange())
        .Field("linearDrag", &Rigidbody2D::linearDrag, DragRange())
        .Field("angularDrag", &Rigidbody2D::angularDrag, DragRange())
        .Field("simulated", &Rigidbody2D::simulated)
        .Field("continuous", &Rigidbody2D::continuous)
        .Field("fixedRotation", &Rigidbody2D::fixedRotation);
    f.template Property<Vec2>(
        "velocity", [](const T& r) { return r.Velocity(); }, [](T& r, Vec2 v) { r.SetVelocity(v); });
  }

  void OnEnable() override;
  void OnDisable() override;

  static Rule<float> MassRange() { return AboveUpTo(0.0f, kMostMass); }
  static Rule<float> GravityScaleRange() { return Between(-kMostGravityScale, kMostGravityScale); }
  static Rule<float> DragRange() { return Between(0.0f, kMostDrag); }

 private:
  friend struct PhysicsAccess;
  bool inWorld_ = false;    // the physics system holds a body for it
  Vec2 pendingVelocity_{};  // a velocity set before the body exists
};

/// The largest radius or side of a collider shape, in local units.
inline constexpr float kLargestExtent = 10'000.0f;
/// Points of one polygon or edge outline, at most.
inline constexpr std::size_t kMostOutlinePoints = 1'000;

/// Whether an outline has an area a physics shape can hold: not all its points on one line.
inline bool EnclosesArea(const std::vector<Vec2>& points) {
  double twiceArea = 0.0;
  double longest = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec2 a = points[i];
    const Vec2 b = points[(i + 1) % points.size()];
    twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    longest = std::max({longest, std::abs(static_cast<double>(b.x) - a.x), std::abs(static_cast<double>(b.y) - a.y)});
  }
  // Relative to the outline's size, so a small shape is as good as a large one.
  return std::abs(twiceArea) > 1e-6 * longest * longest;
}

/// The shape of an object's collision; without a Rigidbody2D on the object it is static.
class Collider2D : public Component {
 public:
  static constexpr const char* kTypeName = "Collider2D";
  ~Collider2D() override;

  // Plain values to read and assign; each write is noted for the physics layer.
  PhysicsField<bool> isTrigger = false;  // reports overlaps, never contacts
  PhysicsField<Vec2> offset{};           // local units
  PhysicsField<std::shared_ptr<PhysicsMaterial2D>> material;  // null: the body's default surface

  /// The world-space box around the collider: [min, max].
  std::pair<Vec2, Vec2> Bounds() const;

  template <class T>
  static void Describe(Fields<T>& f) {
    f.Field("isTrigger", &Collider2D::isTrigger).Field("offset", &Collider2D::offset).Field("material", &Collider2D::material);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct PhysicsAccess;
  bool inWorld_ = false;  // the physics system holds a collider for it
};

class CircleCollider2D : public Registered<CircleCollider2D, Collider2D> {
 public:
  static constexpr const char* kTypeName = "CircleCollider2D";
  using BaseComponent = Collider2D;
  PhysicsField<float> radius = 0.5f;  // local units (times the object's world scale)
  static void Describe(Fields<CircleCollider2D>& f) {
    Collider2D::Describe(f);
    f.Field("radius", &CircleCollider2D::radius, AboveUpTo(0.0f, kLargestExtent));
  }
};

class BoxCollider2D : public Registered<BoxCollider2D, Collider2D> {
 public:
  static constexpr const char* kTypeName = "BoxCollider2D";
  using BaseComponent = Collider2D;
  PhysicsField<Vec2> size = Vec2{1.0f, 1.0f};  // local units
  static void Describe(Fields<BoxCollider2D>& f) {
    Collider2D::Describe(f);
    f.Field("size", &BoxCollider2D::size,
            Rule<Vec2>{"both sides more than 0 and at most " + detail::ShowBound(kLargestExtent), [](const Vec2& s) {
                         return s.x > 0.0f && s.y > 0.0f && s.x <= kLargestExtent && s.y <= kLargestExtent;
                       }});
  }
};

class PolygonCollider2D : public Registered<PolygonCollider2D, Collider2D> {
 public:
  static constexpr const char* kTypeName = "PolygonCollider2D";
  using BaseComponent = Collider2D;
  PhysicsField<std::vector<Vec2>> points;  // local units, counter-clockwise; concave outlines are split
  static void Describe(Fields<PolygonCollider2D>& f) {
    Collider2D::Describe(f);
    f.Field("points", &PolygonCollider2D::points,
            Rule<std::vector<Vec2>>{"3 to " + std::to_string(kMostOutlinePoints) + " points enclosing an area",
                                    [](const std::vector<Vec2>& p) {
                                      return p.size() >= 3 && p.size() <= kMostOutlinePoints && EnclosesArea(p);
                                    }});
  }
};

class EdgeCollider2D : public Registered<EdgeCollider2D, Collider2D> {
 public:
  static constexpr const char* kTypeName = "EdgeCollider2D";
  using BaseComponent = Collider2D;
  PhysicsField<std::vector<Vec2>> points;  // local units, a chain of segments
  static void Describe(Fields<EdgeCollider2D>& f) {
    Collider2D::Describe(f);
    f.Field("points", &EdgeCollider2D::points,
            Rule<std::vector<Vec2>>{"2 to " + std::to_string(kMostOutlinePoints) + " points", [](const std::vector<Vec2>& p) {
                                      return p.size() >= 2 && p.size() <= kMostOutlinePoints;
                                    }});
  }
};

/// A contact that began in the last physics step, handed to both objects' behaviours.
/// Transient: keep nothing from it past the hook.
struct Contact2D {
  Collider2D* collider = nullptr;       // this object's collider
  Collider2D* otherCollider = nullptr;  // the other object's collider
  SceneObject* other = nullptr;         // the other object
  Vec2 point{};                         // world
  Vec2 normal{};                        // world, from this object towards the other
  Vec2 relativeVelocity{};              // other minus this, m/s
};

namespace Physics2D {

struct RayHit {
  Collider2D* collider = nullptr;
  Vec2 point{};
  Vec2 normal{};
  float distance = 0.0f;
  explicit operator bool() const { return collider != nullptr; }
};

/// The first collider of `layerMask` along the ray; a collider of the mask that contains the
/// origin is reported whatever the direction, even (0, 0). Triggers count.
RayHit Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask);

Vec2 Gravity();
/// Each setter refuses a value the world cannot take (gravity not finite or past 1000 m/s² either
/// way, velocity iterations outside 1..100, position iterations outside 0..100) with a warning in
/// the log, and the world keeps its setting.
void SetGravity(Vec2 g);
int VelocityIterations();
void SetVelocityIterations(int n);
int PositionIterations();
void SetPositionIterations(int n);

}  // namespace Physics2D

}  // namespace pd
