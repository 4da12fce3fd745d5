#pragma once
// Walks the objects that are active in the live scenes, in tree order (the active scene
// first, then the objects that survive scene loads), without allocating.
#include "engine/core/ObjectAccess.h"
#include "engine/core/TreeList.h"
#include "engine/core/World.h"
#include "platform/SceneObject.h"

namespace pd::engine {

namespace detail {
template <class Visit>
void WalkActive(SceneObject& object, Visit& visit) {
  if (!object.ActiveSelf()) return;
  visit(object);
  for (SceneObject* child : object.Children()) WalkActive(*child, visit);
}
}  // namespace detail

/// Calls visit(SceneObject&) on every object active in hierarchy. The visitor must not add,
/// remove or reparent objects (collect what to change, change it afterwards).
template <class Visit>
void ForEachActiveObject(const World& world, Visit&& visit) {
  ForEachLiveRoot(world, [&visit](SceneObject& root) { detail::WalkActive(root, visit); });
}

/// The same under one live root: the objects of its subtree that are active in hierarchy.
template <class Visit>
void ForEachActiveObject(SceneObject& liveRoot, Visit&& visit) {
  detail::WalkActive(liveRoot, visit);
}

/// IsActiveAndEnabled for a component of an object the walk reached (so active in hierarchy)
/// without walking its parents again.
inline bool IsLiveOnWalkedObject(Component& component) {
  return component.Enabled() && ComponentAccess::Awake(component);
}

}  // namespace pd::engine
