#pragma once
// The UI's share of the pointer, run in the input step of every frame: a press goes to the
// topmost raycast target under the pointer; a button pressed there fires its onClick when
// the pointer is released over it again (not elsewhere, not while it is not interactable); a
// scroll bar pressed there follows the pointer until release. A press on an image without a
// button or scroll bar, such as a loading curtain, is taken and goes no further.
#include <optional>
#include <vector>

#include "engine/input/InputQueue.h"
#include "engine/render/Viewport.h"
#include "engine/ui/UiHitTest.h"
#include "platform/Ref.h"
#include "platform/UiButton.h"
#include "platform/UiScrollbar.h"

namespace pd::engine {

class UiEventSystem {
 public:
  /// Lays out grids, then handles this frame's pointer (window pixels through `viewport`).
  /// Returns whether the pointer is over a raycast target; without pointer input this frame
  /// (not down, held or released) nothing is hit-tested and the answer is unknown (nullopt).
  std::optional<bool> Update(const PointerState& pointer, const Viewport& viewport);
  /// Whether a window pixel is over a raycast target of the UI as it is now.
  static bool Over(Vec2 windowPx, const Viewport& viewport);
  /// The button held down with the pointer still over it (drawn pressed), or nullptr.
  const Button* ShownPressed() const { return pressedShown_ ? pressed_.Get() : nullptr; }
  /// The scroll bar being dragged, or nullptr.
  const Scrollbar* Dragged() const { return dragged_.Get(); }
  /// Lets go of the current press without firing anything.
  void Cancel();

 private:
  void BeginPress(const std::optional<UiHit>& hit, Vec2 canvasPoint, const std::vector<UiNode>& nodes);
  void Drag(Vec2 canvasPoint, const std::vector<UiNode>& nodes);
  void EndPress(const std::optional<UiHit>& hit);

  Ref<Button> pressed_;
  Ref<Scrollbar> dragged_;
  float grabOffset_ = 0.0f;  // pointer minus handle centre along the track, at the press
  bool pressedShown_ = false;
};

}  // namespace pd::engine
