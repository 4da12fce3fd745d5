/*
 * Decides whether a press at a button's centre would reach it and, when it would, queues that
 * press. WhyNotClickable goes through its conditions in order and returns the first that fails as
 * a sentence, so the later steps can rely on the earlier ones. Click asks it first, then refuses
 * while the pointer is held, and then pushes a down and an up at that same centre, converted to
 * screen pixels.
 */
#include "engine/ui/UiClick.h"

#include <cstdio>

#include "engine/core/ObjectPaths.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/GridLayouts.h"
#include "engine/ui/UiHitTest.h"
#include "platform/UiButton.h"

namespace pd::engine {
namespace {

std::string Quoted(const SceneObject& object) {
  std::string quoted = PathOf(object);
  quoted.insert(quoted.begin(), '\'');
  quoted.push_back('\'');
  return quoted;
}

// On the drawn view, which reaches past the 16:9 frame on a screen of another shape.
bool OnScreen(Vec2 px, const Viewport& viewport) {
  // The range is half-open: with a drawn view from x = 0 and 1920 wide, pixel 1919.5 is inside and
  // 1920 is outside.
  const PixelRect drawn = viewport.Drawn();
  const Vec2 from{static_cast<float>(drawn.x), static_cast<float>(drawn.y)};
  const Vec2 to = from + Vec2{static_cast<float>(drawn.width), static_cast<float>(drawn.height)};
  return px.x >= from.x && px.x < to.x && px.y >= from.y && px.y < to.y;
}

std::string CanvasPoint(Vec2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return text;
}

}  // namespace

std::optional<std::string> WhyNotClickable(const SceneObject& object, const Viewport& viewport) {
  const Button* button = object.GetComponent<Button>();
  if (!button) return "not found: " + Quoted(object) + " has no Button";
  if (!object.ActiveInHierarchy() || !button->Enabled()) return "the button " + Quoted(object) + " is inactive";
  if (!button->IsInteractable()) return "the button " + Quoted(object) + " is not interactable";
  // A grid can move the button, so layouts are applied before its centre is read.
  ApplyGridLayouts();
  const std::optional<UiNode> node = LocateUiNode(object);
  if (!node) return "the button " + Quoted(object) + " is not on an enabled Canvas";
  const Vec2 centre = node->rect.pose.position;
  if (!OnScreen(CanvasToScreen(centre, viewport), viewport))
    return "the button " + Quoted(object) + " is off screen (its centre is at canvas " + CanvasPoint(centre) + ")";
  // The hit's handler is compared with the button, not its target, so a press taken by another
  // object's image still counts when this button handles it.
  const std::optional<UiHit> hit = HitTest(CollectUiNodes(), centre);
  if (!hit) return "the button " + Quoted(object) + " takes no presses at its centre (no raycast target there)";
  if (hit->handler != button) return "the button " + Quoted(object) + " is covered by " + Quoted(*hit->target);
  return std::nullopt;
}

ClickResult Click(const SceneObject& object, InputSystem& input) {
  if (std::optional<std::string> error = WhyNotClickable(object, input.GetViewport())) return {false, *error};
  if (input.Pointer().held) return {false, "the pointer is held down: release it before a click"};
  // WhyNotClickable has just located this node, so the optional holds a value here.
  const std::optional<UiNode> node = LocateUiNode(object);
  const Vec2 px = CanvasToScreen(node->rect.pose.position, input.GetViewport());
  input.PushPointerDown(px);
  input.PushPointerUp();
  return {true, {}};
}

ClickResult Click(const SceneObject& object) {
  InputSystem* input = InputSystem::Current();
  if (!input) return {false, "no input system runs"};
  return Click(object, *input);
}

}  // namespace pd::engine
