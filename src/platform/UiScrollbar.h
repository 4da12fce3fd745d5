#pragma once
// A UI scroll bar (the game's volume sliders): a track filling its rect and a handle that
// the pointer drags along it. A press on the track outside the handle moves the handle's
// centre under the pointer, then drags it.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rendering.h"
#include "platform/UiBinding.h"

namespace pd {

/// Which way the value grows along the track.
enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// The names scene files use for each value, in declaration order.
inline std::span<const std::string_view> NamesOf(ScrollbarDirection) {
  static constexpr std::array<std::string_view, 4> names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
  return names;
}

/// A track in its object's rect with a handle the pointer drags; value 0..1.
class Scrollbar : public Registered<Scrollbar, Component> {
 public:
  static constexpr const char* kTypeName = "Scrollbar";

  float value = 0.0f;  ///< the handle's place along the track, 0..1 (clamped when drawn and dragged)
  float size = 0.2f;   ///< the handle's length over the track's, 0..1
  ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
  bool interactable = true;  ///< false: drags do nothing
  Color trackColor{0.86f, 0.83f, 0.78f, 1.0f};
  Color handleColor{0.19f, 0.20f, 0.27f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};   ///< tint of the handle while dragged
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  ///< tint of the handle while not interactable
  /// Called in order whenever the value changes by a drag or SetValue; a one-argument
  /// operation without its own argument receives the new value.
  std::vector<UiBinding> onValueChanged;

  /// Sets the value (clamped to 0..1) and calls onValueChanged when it changed; a NaN is
  /// refused with a warning in the log and the old value kept.
  void SetValue(float newValue);
  /// True when the scroll bar reacts: interactable itself and under no group that is not.
  bool IsInteractable() const;

  static void Describe(Fields<Scrollbar>& f) {
    f.Field("value", &Scrollbar::value)
        .Field("size", &Scrollbar::size)
        .Field("direction", &Scrollbar::direction)
        .Field("interactable", &Scrollbar::interactable)
        .Field("trackColor", &Scrollbar::trackColor)
        .Field("handleColor", &Scrollbar::handleColor)
        .Field("pressedColor", &Scrollbar::pressedColor)
        .Field("disabledColor", &Scrollbar::disabledColor)
        .Field("onValueChanged", &Scrollbar::onValueChanged)
        .Operation("SetValue", &Scrollbar::SetValue);
  }
};

}  // namespace pd
