// The behaviour of the UI components that lives outside their headers.
#include <cmath>

#include "engine/core/ObjectPaths.h"
#include "engine/ui/UiBindings.h"
#include "engine/ui/UiTree.h"
#include "platform/Log.h"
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
  // Clamping has no answer for a NaN: refused, as every setter refuses what it cannot take.
  if (std::isnan(newValue)) {
    Log::Warning("the scroll bar of '" + engine::PathOf(Object()) + "': value NaN refused; the old one is kept");
    return;
  }
  const float clamped = Clamp01(newValue);
  if (clamped == value) return;
  value = clamped;
  engine::InvokeBindings(onValueChanged, *this, "onValueChanged", clamped);
}

}  // namespace pd
