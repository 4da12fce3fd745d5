/*
 * Stores nothing in world space: world positions, rotations and scales are worked out on demand by
 * climbing the parent chain from the local values, and the world setters turn their input into
 * local values before storing them. The object part below keeps the parent, child and component
 * lists, and reports changes of activity, place in the tree and components to the World, which
 * runs the hooks they cause. Edits that physics must hear of are noted through the shared edit
 * count. Reparenting depends on its order: the old pose and scene are read before the links
 * change.
 */
#include "platform/SceneObject.h"

#include <cmath>
#include <numbers>

#include "engine/core/ObjectPaths.h"
#include "engine/core/ObjectRecord.h"
#include "engine/core/World.h"
#include "platform/FieldCodecs.h"

namespace pd {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Turns counterclockwise about z and leaves z alone: (1, 0) by 90 degrees becomes (0, 1).
Vec3 RotateZ(Vec3 v, float degrees) {
  // An object at its parent's origin (a ball's trail, its particles) or an unturned parent
  // needs no sine: the most common cases when a frame reads world positions.
  if (degrees == 0.0f || (v.x == 0.0f && v.y == 0.0f)) return v;
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// ---- Transform ---------------------------------------------------------------------------

void Transform::SetLocalPosition(Vec3 p) { engine::TransformAccess::SetLocalPosition(*this, p); }
void Transform::SetLocalScale(Vec3 s) { engine::TransformAccess::SetLocalScale(*this, s); }
void Transform::SetLocalRotation(float degrees) { engine::TransformAccess::SetLocalRotation(*this, degrees); }

// Each level scales first, then turns, then shifts, going from this object out to the root. With
// scale 2, rotation 90 and position (5, 0), the local point (1, 0) becomes (2, 0), then (0, 2),
// then (5, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = RotateZ(Scale(local, localScale_), localRotation_) + localPosition_;
  for (const SceneObject* up = owner_.Parent(); up; up = up->Parent()) {
    const Transform& t = up->GetTransform();
    p = RotateZ(Scale(p, t.localScale_), t.localRotation_) + t.localPosition_;
  }
  return p;
}

// Undoes TransformPoint with its steps reversed at each level: shift back, turn back, divide by
// the scale. The point (5, 2) under position (5, 0), rotation 90 and scale 2 becomes (0, 2), then
// (2, 0), then (1, 0).
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undo the chain from the root down to this object.
  std::vector<const Transform*> chain;
  for (const SceneObject* o = &owner_; o; o = o->Parent()) chain.push_back(&o->GetTransform());
  Vec3 p = world;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform& t = **it;
    p = RotateZ(p - t.localPosition_, -t.localRotation_);
    // An axis scaled to zero has no inverse; it yields 0 instead of an infinity or NaN that would
    // end up in a stored position.
    p = {t.localScale_.x != 0 ? p.x / t.localScale_.x : 0.0f, t.localScale_.y != 0 ? p.y / t.localScale_.y : 0.0f,
         t.localScale_.z != 0 ? p.z / t.localScale_.z : 0.0f};
  }
  return p;
}

// Starts at the parent, since an object's own scale and rotation do not move its own origin.
Vec3 Transform::Position() const {
  const SceneObject* parent = owner_.Parent();
  return parent ? parent->GetTransform().TransformPoint(localPosition_) : localPosition_;
}

// Under a parent chain with a zero scale on some axis the stored coordinate falls to 0 there, so
// reading Position back need not give `world`.
void Transform::SetPosition(Vec3 world) {
  const SceneObject* parent = owner_.Parent();
  SetLocalPosition(parent ? parent->GetTransform().InverseTransformPoint(world) : world);
}

// A plain sum of the chain's angles, not wrapped: 270 under a parent at 180 gives 450. Mirrored
// (negative) scales do not enter into it.
float Transform::Rotation() const {
  float r = localRotation_;
  for (const SceneObject* up = owner_.Parent(); up; up = up->Parent()) r += up->GetTransform().localRotation_;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  const SceneObject* parent = owner_.Parent();
  SetLocalRotation(parent ? worldDegrees - parent->GetTransform().Rotation() : worldDegrees);
}

// Multiplies axis by axis and ignores rotation, so a child turned by 90 degrees under a parent
// scaled (2, 1, 1) still reports the 2 on its x axis.
Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (const SceneObject* up = owner_.Parent(); up; up = up->Parent()) s = Scale(s, up->GetTransform().localScale_);
  return s;
}

// A zero direction has no angle and resets the world rotation to 0. For (1, 0), atan2(-1, 0) gives
// -90 degrees, and Up() at -90 is (1, 0) again.
void Transform::SetUp(Vec2 direction) {
  if (direction.SquaredLength() == 0.0f) {
    SetRotation(0.0f);
    return;
  }
  // Up is (0, 1) at rotation 0; rotating by a turns it to (-sin a, cos a).
  SetRotation(std::atan2(-direction.x, direction.y) / kDegToRad);
}

Vec2 Transform::Up() const {
  const float r = Rotation() * kDegToRad;
  return {-std::sin(r), std::cos(r)};
}

Vec2 Transform::Right() const {
  const float r = Rotation() * kDegToRad;
  return {std::cos(r), std::sin(r)};
}

// ---- SceneObject -------------------------------------------------------------------------

SceneObject::SceneObject(std::string name, engine::ObjectRecord& record)
    : transform_(*this, record), name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

// Changes this object alone, not its children, and notes the edit even when the layer stays the
// same.
void SceneObject::SetLayer(int layer) {
  layer_ = layer;
  engine::physics_edits::Note();
}

const SceneObject& SceneObject::Root() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

// Needs every object up to the root to be switched on, and the root to be no template and to
// belong to a live scene. Without a World nothing is active.
bool SceneObject::ActiveInHierarchy() const {
  const SceneObject* o = this;
  for (; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
    // Leaves `o` on the root instead of null, because the template flag and the scene id are read
    // from it after the loop.
    if (!o->parent_) break;
  }
  if (o->isTemplateRoot_) return false;
  return engine::World::Exists() && engine::World::Get().IsSceneLive(o->sceneId_);
}

// Setting the same value again runs no hooks. Descendants keep their own flags, so one that was
// switched off itself stays off when this object comes back.
void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (engine::World::Exists()) engine::World::Get().RefreshActivity(*this);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (const SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;        // would make a cycle
  engine::physics_edits::Note();  // a collider's world pose may follow from its parents now
  // Pose and scene id are taken while the old parent is still linked; after the switch they would
  // be computed through the new one.
  const Vec3 world = transform_.Position();
  const float worldRotation = transform_.Rotation();
  const int sceneId = SceneId();
  engine::World& engineWorld = engine::World::Get();
  engineWorld.MarkChanged(*this);  // the tree it leaves
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    engineWorld.RemoveRoot(*this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    // Set before AppendRoot, which logs the object's scene id with the new root. The object stays
    // in the scene it had under its parent.
    sceneId_ = sceneId;
    engineWorld.AppendRoot(*this);
  }
  // Position and rotation are restored, the scale is not: the object takes on the scale of its new
  // parents. Without keepWorld the local values stand and the object may jump.
  if (keepWorld) {
    transform_.SetPosition(world);
    transform_.SetRotation(worldRotation);
  }
  // Comes last, so the hooks it runs see the final parent and pose; it also marks the tree the
  // object joined.
  engine::World::Get().RefreshActivity(*this);
}

SceneObject* SceneObject::FindChild(std::string_view path) const { return engine::FindBelow(*this, path); }

// With several matches the first in the component list wins; null when none answers to the name.
Component* SceneObject::FindComponent(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->Type().Answers(typeName)) return c.get();
  return nullptr;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The owner is set before the World hears of the component, because ComponentAdded asks for its
  // object and may run its wake and enable hooks at once.
  ComponentAccess::ObjectOf(c) = this;
  components_.push_back(std::move(component));
  if (engine::World::Exists()) engine::World::Get().ComponentAdded(c);
  return c;
}

// ---- Component ---------------------------------------------------------------------------

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A component not yet attached to an object just keeps the flag, which is read once it wakes.
  if (engine::World::Exists() && object_) engine::World::Get().ComponentEnabledChanged(*this);
}

// False until the component has been woken, even on an active object.
bool Component::IsActiveAndEnabled() const { return enabled_ && awake_ && object_ && object_->ActiveInHierarchy(); }

}  // namespace pd
