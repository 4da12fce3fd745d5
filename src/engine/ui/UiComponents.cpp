// The behaviour of the UI components that lives outside their headers.
#include "engine/ui/UiBindings.h"
#include "engine/ui/UiTree.h"
#include "platform/UiButton.h"
#include "platform/UiScrollbar.h"

namespace pd {

bool Button::IsInteractable() const { return interactable && engine::GroupsInteractable(Object()); }

bool Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return false;
  engine::InvokeBindings(onClick, *this, "onClick");
  return true;
}

bool Scrollbar::IsInteractable() const { return interactable && engine::GroupsInteractable(Object()); }

void Scrollbar::SetValue(float newValue) {
  const float clamped = Clamp01(newValue);
  if (clamped == value) return;
  value = clamped;
  engine::InvokeBindings(onValueChanged, *this, "onValueChanged", clamped);
}

}  // namespace pd
