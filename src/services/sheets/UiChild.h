#pragma once
// The building block of the stand-ins' drawn sheets and overlays: a UI rectangle under a parent.
#include <string>

#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace pd::services {

/// A new object `name` under `parent`, at `at` in its space, with a UI rectangle of `size`.
inline SceneObject& UiChild(SceneObject& parent, const std::string& name, Vec3 at, Vec2 size) {
  SceneObject& o = CreateObject(name);
  o.SetParent(&parent);
  o.GetTransform().SetLocalPosition(at);
  o.AddComponent<UiRect>().size = size;
  return o;
}

}  // namespace pd::services
