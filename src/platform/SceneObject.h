#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a place in the object tree, a
// transform and components. The engine owns every object; code holds Refs or plain
// references for the length of a call.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace pd {

namespace engine {
struct ObjectRecord;
struct TransformAccess;
}  // namespace engine

/// Where an object sits: local position and scale (3 floats each), rotation about z (degrees).
class Transform {
 public:
  Transform(SceneObject& owner, engine::ObjectRecord& record) : owner_(owner), record_(record) {}

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  /// Rotation about z relative to the parent, in degrees (counter-clockwise).
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);

  /// World position (the parent chain applied).
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  /// World rotation about z, in degrees.
  float Rotation() const;
  void SetRotation(float worldDegrees);
  /// World scale: the product of the scales up the chain.
  Vec3 LossyScale() const;

  /// Rotates so that the up axis points along `direction` (forward stays the world's z).
  void SetUp(Vec2 direction);
  Vec2 Up() const;
  Vec2 Right() const;
  /// Always the world's forward axis (0, 0, 1): objects rotate about z only.
  Vec3 Forward() const { return {0.0f, 0.0f, 1.0f}; }

  /// A point in this object's local space, in world space.
  Vec3 TransformPoint(Vec3 local) const;
  /// A world point in this object's local space.
  Vec3 InverseTransformPoint(Vec3 world) const;

 private:
  friend struct engine::TransformAccess;

  SceneObject& owner_;
  engine::ObjectRecord& record_;  // the engine's bookkeeping of this object, kept beside it
  Vec3 localPosition_{};
  float localRotation_ = 0.0f;  // before the scale: what a physics step writes, in one cache line
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
};

class SceneObject {
 public:
  /// Made by the engine only, with the record it keeps of the object.
  SceneObject(std::string name, engine::ObjectRecord& record);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layer index 0..31 (names in content/build.json).
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and every parent active, and part of a live scene (not a template).
  bool ActiveInHierarchy() const;
  /// Wakes, enables or disables components as the hierarchy's activity changes.
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  /// Moves this object under `parent` (nullptr: a root of its scene). With keepWorld the
  /// world position stays; otherwise the local values stay.
  void SetParent(SceneObject* parent, bool keepWorld = false);
  /// A descendant by a relative path "a/b/c" (NAME[k] picks the k-th of equal names).
  SceneObject* FindChild(std::string_view path) const;

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  /// On this object or a descendant, depth first; inactive descendants only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>()) return t;
    for (SceneObject* child : children_) {
      if (!includeInactive && !child->ActiveSelf()) continue;
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  /// The component of the named type, or nullptr.
  Component* FindComponent(std::string_view typeName) const;

  /// Adds a component; it wakes at once when the object is active in the world.
  Component& AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T& AddComponent() {
    return static_cast<T&>(AddComponent(std::make_unique<T>()));
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  const LifeToken& Life() const { return life_; }
  /// True for objects of the template store (never in the world, never awake).
  bool IsTemplate() const { return Root().isTemplateRoot_; }
  /// True while the object waits for its end-of-frame removal.
  bool IsDestroyPending() const { return destroyPending_; }
  const SceneObject& Root() const;
  /// The engine's scene number of this object (0 for templates; survivors have their own).
  int SceneId() const { return Root().sceneId_; }

 private:
  friend struct ObjectAccess;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (SceneObject* child : children_)
      if (includeInactive || child->ActiveSelf()) child->CollectInChildren(out, includeInactive);
  }

  // What the physics layer reads of many objects every step comes first, the transform in one
  // cache line with the engine's record of the object (see engine/core/ObjectRecord.h); the
  // transform is also destroyed last, after the components that look at it as they go.
  Transform transform_;
  SceneObject* parent_ = nullptr;
  int layer_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool wasActiveInHierarchy_ = false;  // what the engine last told the components
  bool destroyPending_ = false;
  bool isTemplateRoot_ = false;
  int sceneId_ = 0;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  LifeToken life_;
};

inline Transform& Component::GetTransform() const { return object_->GetTransform(); }

namespace detail {
/// How the engine's reference codec reaches one Ref<C> type.
struct ComponentRefOps {
  Component* (*get)(const void* ref);
  void (*set)(void* ref, Component* target);
  Component* (*find)(const SceneObject& object);  ///< the first C on the object, or nullptr
  Component* (*accept)(Component* target);        ///< the target when it is a C, else nullptr
  const ComponentType& (*type)();
};
const ValueCodec& ComponentRefCodec(const ComponentRefOps& ops);
}  // namespace detail

/// A reference to an object: written as its path, or {"template": NAME}.
const ValueCodec& FieldCodecOf(std::type_identity<Ref<SceneObject>>);

/// A reference to a component: written as the path of its object; the first component of
/// the type on that object is taken.
template <class C>
requires std::is_base_of_v<Component, C>
const ValueCodec& FieldCodecOf(std::type_identity<Ref<C>>) {
  static const detail::ComponentRefOps ops{
      [](const void* ref) -> Component* { return static_cast<const Ref<C>*>(ref)->Get(); },
      [](void* ref, Component* target) { *static_cast<Ref<C>*>(ref) = static_cast<C*>(target); },
      [](const SceneObject& object) -> Component* { return object.GetComponent<C>(); },
      [](Component* target) -> Component* { return dynamic_cast<C*>(target); },
      []() -> const ComponentType& { return TypeOf<C>(); }};
  static const ValueCodec& codec = detail::ComponentRefCodec(ops);
  return codec;
}

}  // namespace pd
