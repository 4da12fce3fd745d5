#pragma once
// The keyboard's and the game controller's way into the UI: one button of the shown screen
// holds a visible focus that Tab moves in the UI's order (canvases in draw order, each in tree
// order, as a designer lists a screen's buttons) and the four directions move to the nearest
// button that way; confirm presses it as a click
// would. Only buttons a click could reach take the focus: active, interactable, on screen
// and not covered at their centre, so a panel that opens on top takes the focus to itself.
// The focus shows from the first key that moves it until the pointer goes down.
#include <optional>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Viewport.h"
#include "engine/ui/UiTree.h"
#include "platform/Ref.h"
#include "platform/UiButton.h"

namespace pd::engine {

enum class FocusStep { Next, Previous, Left, Right, Up, Down };

/// A button a click could reach now, and its rect on the canvas.
struct Focusable {
  Button* button = nullptr;
  CanvasRect rect{};
};

/// The buttons of `nodes` a click through `viewport` could reach, in the nodes' order.
std::vector<Focusable> FocusableButtons(const std::vector<UiNode>& nodes, const Viewport& viewport);

class UiFocus {
 public:
  /// Moves the focus one step among `buttons` and shows it; a first step shows it where it was
  /// when that button may still take it, else on the first button.
  void Move(FocusStep step, const std::vector<Focusable>& buttons);
  /// Presses the focused button (its onClick, as a click's release would); false when the
  /// focus is hidden or its button cannot be pressed now, and then the focus shows on the
  /// first button instead.
  bool Press(const std::vector<Focusable>& buttons);
  /// While shown on a button a click could no longer reach (covered by a panel that opened,
  /// gone, made inactive), the focus moves to the first of `nodes`' reachable buttons (none:
  /// it shows on nothing until one comes). A frame with the focus shown checks it once.
  void KeepReachable(const std::vector<UiNode>& nodes, const Viewport& viewport);
  /// Hides the focus (the pointer went down, or the game took the arrows to aim).
  void Hide() { shown_ = false; }
  /// The focus is shown.
  bool Shown() const { return shown_; }
  /// The focused button while shown, or nullptr.
  const Button* Focused() const { return shown_ ? focused_.Get() : nullptr; }
  /// Forgets the focus (a restart).
  void Reset();

 private:
  Ref<Button> focused_;
  bool shown_ = false;
};

/// Draws a ring around the shown focus, on top of the UI (nothing while hidden or when its
/// button is no longer on a canvas).
void AddFocusRing(DrawList& list, const UiFocus& focus);

}  // namespace pd::engine
