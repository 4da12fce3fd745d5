#include "engine/ui/UiEventSystem.h"

#include <cmath>

#include "engine/ui/GridLayouts.h"
#include "engine/ui/ScrollbarGeometry.h"
#include "engine/ui/UiBindings.h"

namespace pd::engine {
namespace {

const UiNode* NodeOf(const SceneObject& object, const std::vector<UiNode>& nodes) {
  for (const UiNode& node : nodes)
    if (node.object == &object) return &node;
  return nullptr;
}

bool Inside(Vec2 point, const ScrollbarHandle& handle) {
  return std::abs(point.x - handle.center.x) <= handle.size.x * 0.5f &&
         std::abs(point.y - handle.center.y) <= handle.size.y * 0.5f;
}

}  // namespace

std::optional<bool> UiEventSystem::Update(const PointerState& pointer, const Viewport& viewport) {
  ApplyGridLayouts();
  pressedShown_ = false;
  // A press begins with a down and ends with a release: a frame with neither, nor the pointer
  // held, can neither begin, move nor end one.
  if (!pointer.wentDown && !pointer.held && !pointer.released) return std::nullopt;
  // Read, not copied: nothing below gathers the UI again before its last use of the list.
  const std::vector<UiNode>& nodes = CollectUiNodes();
  const Vec2 canvasPoint = ScreenToCanvas(pointer.position, viewport);
  const std::optional<UiHit> hit = HitTest(nodes, canvasPoint);
  if (pointer.wentDown) BeginPress(hit, canvasPoint, nodes);
  if (dragged_ && (pointer.held || pointer.released)) Drag(canvasPoint, nodes);
  pressedShown_ = pressed_ && pointer.held && hit && hit->handler == pressed_.Get();
  if (pointer.released) EndPress(hit);
  return hit.has_value();
}

bool UiEventSystem::Over(Vec2 windowPx, const Viewport& viewport) {
  return HitTest(CollectUiNodes(), ScreenToCanvas(windowPx, viewport)).has_value();
}

void UiEventSystem::BeginPress(const std::optional<UiHit>& hit, Vec2 canvasPoint, const std::vector<UiNode>& nodes) {
  // Dropped before looking at the hit, so a press on empty space leaves no earlier press behind.
  Cancel();
  if (!hit || !hit->handler) return;  // empty space, or an image that only blocks
  if (auto* button = ComponentCast<Button>(hit->handler)) {
    if (button->IsInteractable()) pressed_ = button;
    return;
  }
  auto* scrollbar = ComponentCast<Scrollbar>(hit->handler);
  const UiNode* node = scrollbar ? NodeOf(scrollbar->Object(), nodes) : nullptr;
  if (!node || !scrollbar->IsInteractable()) return;
  dragged_ = scrollbar;
  // Works in the bar's local units, so scale and rotation do not matter. A handle centred at 40
  // and grabbed at 43 keeps an offset of 3; dragging to 63 then puts its centre at 60.
  const Vec2 local = node->rect.pose.ToLocal(canvasPoint);
  const ScrollbarHandle handle = HandleOf(*scrollbar, node->rect.size);
  // On the handle it keeps its grip; on the track the handle's centre jumps under the pointer.
  grabOffset_ = Inside(local, handle) ? AlongTrack(scrollbar->direction, local - handle.center) : 0.0f;
}

void UiEventSystem::Drag(Vec2 canvasPoint, const std::vector<UiNode>& nodes) {
  Scrollbar* scrollbar = dragged_.Get();
  const UiNode* node = scrollbar ? NodeOf(scrollbar->Object(), nodes) : nullptr;
  // The bar may have been hidden, disabled or blocked by a group since the press; the drag then
  // ends and the value stays as it was.
  if (!node || !scrollbar->IsActiveAndEnabled() || !scrollbar->IsInteractable()) {
    Cancel();
    return;
  }
  const float along = AlongTrack(scrollbar->direction, node->rect.pose.ToLocal(canvasPoint));
  scrollbar->SetValue(ValueForHandleAt(*scrollbar, node->rect.size, along - grabOffset_));
}

void UiEventSystem::EndPress(const std::optional<UiHit>& hit) {
  // Read before Cancel clears it. The press is already gone when onClick runs, so a binding that
  // looks at this system finds nothing held.
  Button* button = pressed_.Get();
  Cancel();
  if (!button || !hit || hit->handler != button) return;  // released elsewhere
  if (!button->IsActiveAndEnabled() || !button->IsInteractable()) return;
  InvokeBindings(button->onClick, *button, "onClick");
}

void UiEventSystem::Cancel() {
  pressed_ = nullptr;
  dragged_ = nullptr;
  grabOffset_ = 0.0f;
  pressedShown_ = false;
}

}  // namespace pd::engine
