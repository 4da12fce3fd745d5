#pragma once
// Text placed in the world at its object: floating score popups and point previews.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rendering.h"

namespace pd {

class WorldText : public Registered<WorldText, Component> {
 public:
  static constexpr const char* kTypeName = "WorldText";

  std::string text;                                 ///< UTF-8; "\n" breaks lines
  Color color{0.19f, 0.20f, 0.27f, 1.0f};           ///< soft ink
  /// Text size: a line is fontSize × characterSize world units tall, times the object's world
  /// y scale (the game writes 36 and 50 for its popups, 3.6 and 5 world units).
  float fontSize = 10.0f;
  float characterSize = 0.1f;                       ///< world units per font-size unit
  TextAlignment alignment = TextAlignment::Center;  ///< against the object's position
  bool bold = false;
  bool dropShadow = false;                          ///< soft dark copy below right

  /// The height of one line in world units, this frame (fontSize × characterSize × world y scale).
  float LineHeight() const;

  static void Describe(Fields<WorldText>& f) {
    f.Field("text", &WorldText::text)
        .Field("color", &WorldText::color)
        .Field("fontSize", &WorldText::fontSize)
        .Field("characterSize", &WorldText::characterSize)
        .Field("alignment", &WorldText::alignment)
        .Field("bold", &WorldText::bold)
        .Field("dropShadow", &WorldText::dropShadow);
  }
};

}  // namespace pd
