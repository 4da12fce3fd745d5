#pragma once
// Components: the parts of a scene object. The engine calls their hooks in the order of one
// frame (see Behaviour.h for the lifecycle, written down once).
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/Fields.h"
#include "platform/Ref.h"

namespace pd {

class SceneObject;
class Transform;
class Collider2D;
struct Contact2D;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  /// The type description (name, fields, operations) of this component's class.
  virtual const ComponentType& Type() const = 0;

  /// The object this component sits on.
  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;

  /// A disabled component gets no frame, physics-step or contact hooks.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, on an object that is active in hierarchy, and awake.
  bool IsActiveAndEnabled() const;

  const LifeToken& Life() const { return life_; }

  // Hooks, called by the engine; each does nothing unless overridden.
  /// Once, the first time the object is active in hierarchy, even when disabled.
  virtual void OnWake() {}
  /// After wake, and each time the object or the component becomes active and enabled again.
  virtual void OnEnable() {}
  /// Once, before the first frame step.
  virtual void OnStart() {}
  /// Every frame (game delta in Time::DeltaTime()).
  virtual void OnFrame() {}
  /// Every fixed physics step, before the world step.
  virtual void OnPhysicsStep() {}
  /// A solid 2D contact of this object's collider began in the last physics step.
  virtual void OnContactBegin(const Contact2D&) {}
  /// A trigger overlap with this object began in the last physics step.
  virtual void OnTriggerBegin(Collider2D&) {}
  virtual void OnDisable() {}
  /// Before the component goes (its object destroyed or its scene unloaded).
  virtual void OnDestroy() {}
  /// The application went to the background (true) or came back (false).
  virtual void OnPause(bool) {}
  /// The application quits.
  virtual void OnQuit() {}

  /// Describes no fields; a derived type's Describe lists its own.
  template <class T>
  static void Describe(Fields<T>&) {}

 private:
  friend class SceneObject;
  friend struct ComponentAccess;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  LifeToken life_;
};

/// Base for a concrete component class T: gives it its type description.
template <class T, class Base>
class Registered : public Base {
 public:
  const ComponentType& Type() const override { return TypeOf<T>(); }
};

template <class T>
const ComponentType& TypeOf() {
  static const ComponentType& type = []() -> const ComponentType& {
    detail::CreateComponent create = nullptr;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    const ComponentType* base = nullptr;
    if constexpr (requires { typename T::BaseComponent; }) {
      if constexpr (!std::is_same_v<typename T::BaseComponent, T>) base = &TypeOf<typename T::BaseComponent>();
    }
    return detail::MakeType(T::kTypeName, create, base, [](ComponentType& t) {
      Fields<T> fields(t);
      T::Describe(fields);
    });
  }();
  return type;
}

}  // namespace pd
