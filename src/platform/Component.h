#pragma once
// Components: the parts of a scene object. The engine calls their hooks in the order of one
// frame (see Behaviour.h for the lifecycle, written down once).
#include <cstdint>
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

/// The hooks that the engine calls in loops; a component type says which it overrides, so that
/// the frame, the physics step and the contact reports visit only components that do work.
enum HookBits : unsigned {
  kFrameHook = 1u << 0,
  kPhysicsStepHook = 1u << 1,
  kContactHook = 1u << 2,
  kTriggerHook = 1u << 3,
  kAllHooks = kFrameHook | kPhysicsStepHook | kContactHook | kTriggerHook,
};

/// A component type's serial (ComponentType is complete only in platform/FieldCodecs.h).
std::uint32_t SerialOf(const ComponentType& type);

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  /// The type description (name, fields, operations) of this component's class.
  virtual const ComponentType& Type() const = 0;
  /// Which of the looped hooks this component's class overrides (HookBits); all, unless told.
  virtual unsigned Hooks() const { return kAllHooks; }
  /// Type().serial, remembered after the first call (type look-ups ask it in every scan).
  std::uint32_t TypeSerial() const {
    if (typeSerial_ == kNoSerial) typeSerial_ = SerialOf(Type());
    return typeSerial_;
  }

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
  static constexpr std::uint32_t kNoSerial = 0xFFFFFFFFu;
  mutable std::uint32_t typeSerial_ = kNoSerial;
  LifeToken life_;
};

namespace detail {
/// The looped hooks that T overrides, read from where each hook is declared: a hook that T
/// does not override is still Component's own.
template <class T>
constexpr unsigned OverriddenHooks() {
  unsigned hooks = 0;
  if (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) hooks |= kFrameHook;
  if (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) hooks |= kPhysicsStepHook;
  if (!std::is_same_v<decltype(&T::OnContactBegin), void (Component::*)(const Contact2D&)>) hooks |= kContactHook;
  if (!std::is_same_v<decltype(&T::OnTriggerBegin), void (Component::*)(Collider2D&)>) hooks |= kTriggerHook;
  return hooks;
}
}  // namespace detail

/// Base for a concrete component class T: gives it its type description and its hooks.
/// A class derived from a registered one registers itself too (its own type, its own hooks).
template <class T, class Base>
class Registered : public Base {
 public:
  const ComponentType& Type() const override { return TypeOf<T>(); }
  unsigned Hooks() const override { return detail::OverriddenHooks<T>(); }
};

namespace detail {
/// By type serial: 1 the type is a T, 0 it is not, -1 not seen yet (constant-initialised).
template <class T>
inline std::vector<signed char> isComponentOf;
}  // namespace detail

/// `component` as a T, or nullptr: the answer is looked up by the component's type serial,
/// so that only the first sight of a type pays for a dynamic_cast. Like the rest of the world
/// it is used from the main thread only; a class derived from a registered component class
/// must register itself (Registered<Derived, Base>), or it would share its base's serial.
template <class T>
[[gnu::always_inline]] inline T* ComponentCast(Component* component) {
  if (component == nullptr) return nullptr;
  if constexpr (std::is_same_v<std::remove_const_t<T>, Component>) {
    return component;
  } else {
    std::vector<signed char>& isT = detail::isComponentOf<T>;
    const std::uint32_t serial = component->TypeSerial();
    if (serial >= isT.size()) isT.resize(serial + 1, -1);
    if (isT[serial] < 0) [[unlikely]]
      isT[serial] = dynamic_cast<T*>(component) != nullptr ? 1 : 0;
    return isT[serial] ? static_cast<T*>(component) : nullptr;
  }
}
template <class T>
[[gnu::always_inline]] inline const T* ComponentCast(const Component* component) {
  return ComponentCast<T>(const_cast<Component*>(component));
}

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
