#pragma once
// A UI text label, laid out in its object's rect and vertically centred in it. Labels do not
// catch presses: a press on a button's label lands on the button's image beneath.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rendering.h"

namespace pd {

/// A label drawn in its object's rect (canvas units).
class Text : public Registered<Text, Component> {
 public:
  static constexpr const char* kTypeName = "Text";

  std::string text;                                 ///< UTF-8; "\n" breaks lines
  Color color{0.19f, 0.20f, 0.27f, 1.0f};           ///< soft ink
  float fontSize = 48.0f;                           ///< line height (canvas units, times the y scale)
  TextAlignment alignment = TextAlignment::Center;  ///< within the rect
  bool bold = false;
  bool wrap = false;        ///< break lines at the rect's width
  bool dropShadow = false;  ///< soft dark copy below right

  static void Describe(Fields<Text>& f) {
    f.Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("wrap", &Text::wrap)
        .Field("dropShadow", &Text::dropShadow);
  }
};

}  // namespace pd
