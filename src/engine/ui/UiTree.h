#pragma once
// The UI as one frame sees it: every active object of the live canvases with its rect on the
// canvas and what its CanvasGroups make of it, in draw order. Drawing, presses, clicks and
// bounds all read the same list, so what is drawn on top is what takes the press.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/ui/CanvasPose.h"
#include "platform/SceneObject.h"
#include "platform/UiCanvas.h"

namespace pd::engine {

/// One record of the UI as it was last gathered from the tree: a root canvas, an object of
/// it, or one of an object's components that the frame reads. Gathered again only when the
/// tree's structure changes, so a frame finds its components without looking at their types.
struct UiPart {
  enum class Kind : unsigned char { Canvas, Object, Group, Image, Text, Scrollbar, Picture, Button };
  Kind kind = Kind::Object;
  Component* component = nullptr;  ///< the Canvas, CanvasGroup, Image ...; for an Object its UiRect or nullptr
  SceneObject* object = nullptr;   ///< the object it sits on
  std::uint32_t up = 0;            ///< an Object: records back to its parent's Object record (0: the canvas's own)
};

/// One active object of a live canvas.
struct UiNode {
  SceneObject* object = nullptr;
  CanvasRect rect{};           ///< its pose on the canvas and its UiRect size (or the default)
  float alpha = 1.0f;          ///< the product of the CanvasGroup alphas on it and above it
  bool blocksRaycasts = true;  ///< every CanvasGroup on it and above it blocks
  bool interactable = true;    ///< every CanvasGroup on it and above it is interactable
  /// Its Image, Text, Scrollbar, Picture and Button components in component order, enabled or
  /// not; valid until the tree's structure next changes. Empty in a node from LocateUiNode.
  std::span<const UiPart> parts;
};

/// Every active object under the enabled root canvases of the live scenes, in draw order:
/// canvases by sortingOrder (then tree order), each canvas's objects in tree order, parent
/// first. Objects waiting for removal are left out. The list is the run's own, handed out by
/// reference and made again only when what it was made from changed: the tree's structure, an
/// object's transform, a UiRect's size, a CanvasGroup, a canvas's order. It is valid until the
/// next call (keep a copy to hold it across code that may read the UI again).
const std::vector<UiNode>& CollectUiNodes();
/// The node of one object as CollectUiNodes would list it; nullopt when the object is not
/// active under an enabled root canvas of a live scene.
std::optional<UiNode> LocateUiNode(const SceneObject& object);
/// The outermost Canvas on the object or above it, or nullptr.
Canvas* RootCanvasOf(const SceneObject& object);
/// True when no enabled CanvasGroup on the object or above it is non-interactable.
bool GroupsInteractable(const SceneObject& object);
/// The object's UiRect size, or UiRect::kDefaultSize.
Vec2 UiSizeOf(const SceneObject& object);

}  // namespace pd::engine
