#pragma once
// A UI button: pressed through the images of its object and its children, it calls its
// onClick bindings when the pointer is released over it again. It tints the Image on its own
// object: normal, pressed (while held over it) or disabled (not interactable).
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/UiBinding.h"

namespace pd {

/// Calls onClick when pressed and released over it while interactable.
class Button : public Registered<Button, Component> {
 public:
  static constexpr const char* kTypeName = "Button";

  /// false: presses on it do nothing and it shows disabledColor; a CanvasGroup above it that
  /// is not interactable has the same effect.
  bool interactable = true;
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};       ///< tint multiplied into its Image's colour
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};   ///< while held down over it
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  ///< while not interactable
  std::vector<UiBinding> onClick;                  ///< called in order on a click

  /// True when the button reacts: interactable itself and under no group that is not.
  bool IsInteractable() const;
  /// Calls onClick as a click on it would, when it is active and interactable (the back key
  /// pressing a panel's close button); false when it did nothing.
  bool Press();

  static void Describe(Fields<Button>& f) {
    f.Field("interactable", &Button::interactable)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("onClick", &Button::onClick);
  }
};

}  // namespace pd
