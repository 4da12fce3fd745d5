#pragma once
// Which UI element a canvas point lands on: the topmost raycast target in draw order, and
// the button or scroll bar that takes a press there.
#include <optional>
#include <vector>

#include "engine/ui/UiTree.h"
#include "platform/Component.h"

namespace pd::engine {

struct UiHit {
  SceneObject* target = nullptr;  ///< the object of the topmost raycast target
  Component* handler = nullptr;   ///< the enabled Button or Scrollbar on it or above it, or nullptr
};

/// True when the node (as CollectUiNodes lists it) catches presses: it blocks raycasts and
/// carries an enabled Image with raycastTarget, or its first Scrollbar is enabled.
bool IsRaycastTarget(const UiNode& node);
/// The topmost raycast target containing the canvas point (the last in draw order), or nullopt.
std::optional<UiHit> HitTest(const std::vector<UiNode>& nodes, Vec2 canvasPoint);
/// The enabled Button or Scrollbar nearest above `target` (itself included) up to its root
/// canvas, or nullptr.
Component* PressHandlerOf(SceneObject& target);

}  // namespace pd::engine
