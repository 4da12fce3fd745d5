/*
 * Keeps one button focused for keys and controllers, and moves, presses and draws that focus.
 * FocusableButtons builds the list of candidates by hit-testing button centres; Move and Press
 * work on such a list, which the caller should gather from the current UI. The state is a
 * reference to the button and a shown flag, kept apart so that hiding the focus does not lose its
 * place. KeepReachable repairs the focus when the UI changes under it, and AddFocusRing reads the
 * result while the UI is drawn.
 */
#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Palette.h"
#include "engine/ui/UiBindings.h"
#include "engine/ui/UiHitTest.h"

namespace pd::engine {
namespace {

// The ring sits this far outside the button and is this wide (canvas units).
constexpr float kRingGap = 8.0f;
constexpr float kRingWidth = 6.0f;

Button* ButtonPartOf(const UiNode& node) {
  for (const UiPart& part : node.parts)
    if (part.kind == UiPart::Kind::Button) return static_cast<Button*>(part.component);
  return nullptr;
}

bool OnScreen(Vec2 canvas, const Viewport& viewport) {
  const Vec2 px = CanvasToScreen(canvas, viewport);
  const Vec2 from = viewport.Origin();
  const Vec2 to = from + viewport.Size();
  return px.x >= from.x && px.x < to.x && px.y >= from.y && px.y < to.y;
}

// Canvas y grows upwards, so Up is positive. Next and Previous have no direction and give a zero
// vector, for which Nearest finds nothing.
Vec2 DirectionOf(FocusStep step) {
  switch (step) {
    case FocusStep::Left:
      return {-1.0f, 0.0f};
    case FocusStep::Right:
      return {1.0f, 0.0f};
    case FocusStep::Up:
      return {0.0f, 1.0f};
    case FocusStep::Down:
      return {0.0f, -1.0f};
    default:
      return {};
  }
}

// The nearest button that lies the step's way from `from`: distance along the way plus twice
// the distance across it, so a button straight ahead wins over a nearer one off to the side.
const Focusable* Nearest(const Focusable& from, Vec2 way, const std::vector<Focusable>& buttons) {
  const Focusable* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (const Focusable& candidate : buttons) {
    if (candidate.button == from.button) continue;
    const Vec2 offset = candidate.rect.pose.position - from.rect.pose.position;
    const float along = offset.x * way.x + offset.y * way.y;
    // Drops buttons behind or level with the start; the margin of one unit keeps tiny differences
    // in a row from counting as a step up or down.
    if (along <= 1.0f) continue;
    // The size of the cross product with a unit vector is the distance off the line. Going right,
    // a button at offset (100, 0) costs 100 and one at (60, 40) costs 60 + 2 × 40 = 140, so the
    // first wins. On equal costs the earlier button in the list stays.
    const float across = std::abs(offset.x * way.y - offset.y * way.x);
    const float cost = along + 2.0f * across;
    if (cost < bestCost) {
      bestCost = cost;
      best = &candidate;
    }
  }
  return best;
}

}  // namespace

std::vector<Focusable> FocusableButtons(const std::vector<UiNode>& nodes, const Viewport& viewport) {
  std::vector<Focusable> buttons;
  for (const UiNode& node : nodes) {
    Button* button = ButtonPartOf(node);
    if (!button || !button->Enabled() || !button->IsInteractable() || !node.interactable || node.alpha <= 0.0f)
      continue;
    const Vec2 centre = node.rect.pose.position;
    if (!OnScreen(centre, viewport)) continue;
    // One hit test per candidate, against the full node list, so that anything lying over the
    // button's centre is found.
    const std::optional<UiHit> hit = HitTest(nodes, centre);
    if (!hit || hit->handler != button) continue;  // covered, or takes no presses there
    buttons.push_back({button, node.rect});
  }
  return buttons;
}

void UiFocus::Move(FocusStep step, const std::vector<Focusable>& buttons) {
  // Read before shown_ is set, because a step from a hidden focus only reveals it and must not
  // move it as well.
  const bool wasShown = shown_;
  shown_ = true;
  if (buttons.empty()) {
    focused_ = nullptr;
    return;
  }
  const auto at =
      std::find_if(buttons.begin(), buttons.end(), [this](const Focusable& f) { return f.button == focused_.Get(); });
  if (at == buttons.end() || !wasShown) {
    // The first key shows the focus where it is (when it still may be), else on the first button.
    if (at == buttons.end()) focused_ = buttons.front().button;
    return;
  }
  const auto index = static_cast<std::size_t>(at - buttons.begin());
  switch (step) {
    case FocusStep::Next:
      focused_ = buttons[(index + 1) % buttons.size()].button;
      return;
    case FocusStep::Previous:
      // The size is added before subtracting because the index is unsigned: with three buttons,
      // Previous from index 0 gives (0 + 3 - 1) % 3 = 2, the last one.
      focused_ = buttons[(index + buttons.size() - 1) % buttons.size()].button;
      return;
    default:
      // With no button that way the focus stays put; directions do not wrap round as Next and
      // Previous do.
      if (const Focusable* next = Nearest(*at, DirectionOf(step), buttons)) focused_ = next->button;
      return;
  }
}

bool UiFocus::Press(const std::vector<Focusable>& buttons) {
  Button* button = shown_ ? focused_.Get() : nullptr;
  const bool reachable = button && std::any_of(buttons.begin(), buttons.end(),
                                               [button](const Focusable& f) { return f.button == button; });
  if (!reachable) {
    // This takes no step: the focus is either hidden or on a button outside the list, and in both
    // cases Move just shows it. The confirm key therefore first reveals the focus, and a second
    // press fires the button.
    Move(FocusStep::Next, buttons);
    return false;
  }
  InvokeBindings(button->onClick, *button, "onClick");
  return true;
}

void UiFocus::KeepReachable(const std::vector<UiNode>& nodes, const Viewport& viewport) {
  if (!shown_) return;
  // The usual case, a focus that is still good, costs a single hit test here; the full candidate
  // list below needs one for each button that passes its earlier checks.
  if (const Button* button = focused_.Get(); button && button->IsActiveAndEnabled() && button->IsInteractable()) {
    const std::optional<UiNode> node = LocateUiNode(button->Object());
    const Vec2 centre = node ? node->rect.pose.position : Vec2{};
    const std::optional<UiHit> hit = node && OnScreen(centre, viewport) ? HitTest(nodes, centre) : std::nullopt;
    if (hit && hit->handler == button && node->interactable) return;
  }
  const std::vector<Focusable> buttons = FocusableButtons(nodes, viewport);
  // shown_ stays true even with no button left, so a later call can put the focus on one as soon
  // as it appears.
  focused_ = buttons.empty() ? nullptr : buttons.front().button;
}

// Unlike Hide, this also drops the button, so the next step starts from the first one in the list.
void UiFocus::Reset() {
  focused_ = nullptr;
  shown_ = false;
}

void AddFocusRing(DrawList& list, const UiFocus& focus) {
  const Button* button = focus.Focused();
  if (!button || !button->IsActiveAndEnabled()) return;
  const std::optional<UiNode> node = LocateUiNode(button->Object());
  if (!node) return;
  // The gap is added on both sides after scaling, so it stays 8 canvas units whatever the button's
  // scale: a button of 200 by 80 gets a ring of 216 by 96.
  const Vec2 size = node->rect.ScaledSize() + Vec2{2.0f * kRingGap, 2.0f * kRingGap};
  // The fill is fully transparent, leaving just the outline visible, and the rotation is the
  // button's own so the ring turns with it.
  list.ui.emplace_back(UiRectDraw{.center = node->rect.pose.position,
                                  .size = size,
                                  .color = palette::kWhite.WithAlpha(0.0f),
                                  .rotation = node->rect.pose.rotation,
                                  .cornerRadius = kRingGap * 2.0f,
                                  .outlineColor = palette::kTangerine,
                                  .outlineWidth = kRingWidth});
}

}  // namespace pd::engine
