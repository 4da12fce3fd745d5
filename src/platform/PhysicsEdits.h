#pragma once
// What the physics world is built from changes only through a noted edit: a field of a
// collider or a rigid body, the transform that places a body or places or sizes a collider,
// an object's layer or parent. Each such edit bumps one run-wide count, and the physics layer
// looks over its bodies and colliders before a step only when the count moved since its last
// look (objects under a parent aside: a change up their chain moves them unnoted).
#include <cstdint>
#include <type_traits>
#include <utility>

namespace pd {

namespace physics_edits {
/// Grows with every noted edit; only its changes mean anything.
inline std::uint64_t count = 0;
inline void Note() { ++count; }
}  // namespace physics_edits

namespace detail {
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
    physics_edits::Note();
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
    physics_edits::Note();
    return value_;
  }

 private:
  T value_{};
};

}  // namespace pd
