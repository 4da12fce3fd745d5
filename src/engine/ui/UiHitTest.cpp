/*
 * Finds what a canvas point hits and which component should take the press. HitTest picks the
 * topmost node that catches raycasts, then PressHandlerOf climbs from its object to a Button or
 * Scrollbar.
 */
#include "engine/ui/UiHitTest.h"

#include "platform/UiButton.h"
#include "platform/UiImage.h"
#include "platform/UiScrollbar.h"

namespace pd::engine {

bool IsRaycastTarget(const UiNode& node) {
  if (!node.blocksRaycasts) return false;
  bool firstScrollbar = true;  // as for presses, only an object's first Scrollbar counts
  for (const UiPart& part : node.parts) {
    if (part.kind == UiPart::Kind::Image) {
      const auto& image = static_cast<const Image&>(*part.component);
      if (image.Enabled() && image.raycastTarget) return true;
    } else if (part.kind == UiPart::Kind::Scrollbar && firstScrollbar) {
      if (part.component->Enabled()) return true;
      firstScrollbar = false;
    }
  }
  return false;
}

std::optional<UiHit> HitTest(const std::vector<UiNode>& nodes, Vec2 canvasPoint) {
  // Runs backwards because later nodes are drawn on top. The first catching node ends the search
  // even when it has no handler, so it shields what lies beneath.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!it->rect.Contains(canvasPoint) || !IsRaycastTarget(*it)) continue;
    return UiHit{it->object, PressHandlerOf(*it->object)};
  }
  return std::nullopt;
}

Component* PressHandlerOf(SceneObject& target) {
  const Canvas* canvas = RootCanvasOf(target);
  for (SceneObject* o = &target; o; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      const bool handles = ComponentCast<Button>(c.get()) || ComponentCast<Scrollbar>(c.get());
      if (handles && c->Enabled()) return c.get();
    }
    // Tested after the components, so a handler on the canvas object itself still counts. Without
    // a canvas the climb goes on to the root.
    if (canvas && o == &canvas->Object()) break;
  }
  return nullptr;
}

}  // namespace pd::engine
