/*
 * Gives engine code mutable references to private fields of SceneObject and Component, so it can
 * change state that their public members guard. A write through them changes the field alone;
 * keeping related state in step is up to the caller.
 */
#pragma once
// The engine's view of the private state of objects and components.
#include "platform/SceneObject.h"

namespace pd {

struct ObjectAccess {
  static bool& WasActive(SceneObject& o) { return o.wasActiveInHierarchy_; }
  static bool& DestroyPending(SceneObject& o) { return o.destroyPending_; }
  static bool& IsTemplateRoot(SceneObject& o) { return o.isTemplateRoot_; }
  static int& SceneIdOf(SceneObject& o) { return o.sceneId_; }
  static SceneObject*& ParentOf(SceneObject& o) { return o.parent_; }
  static std::vector<SceneObject*>& ChildrenOf(SceneObject& o) { return o.children_; }
  static std::vector<std::unique_ptr<Component>>& ComponentsOf(SceneObject& o) { return o.components_; }
  // Unlike SceneObject::SetActive, this does not have the world refresh activity.
  static void SetActiveSelfQuietly(SceneObject& o, bool a) { o.activeSelf_ = a; }
};

struct ComponentAccess {
  static SceneObject*& ObjectOf(Component& c) { return c.object_; }
  static bool& Awake(Component& c) { return c.awake_; }
  static bool& Started(Component& c) { return c.started_; }
  static bool& EnabledCalled(Component& c) { return c.enabledCalled_; }
  // Skips the ComponentEnabledChanged call that Component::SetEnabled makes.
  static void SetEnabledQuietly(Component& c, bool e) { c.enabled_ = e; }
};

}  // namespace pd
