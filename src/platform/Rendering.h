#pragma once
// The shared words of the world's look: the procedural shapes that sprites and particles are
// drawn with, text alignment and the camera's backdrop styles. Scene files name them.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/Fields.h"

namespace pd {

/// The procedural shapes sprites and particles are drawn with.
enum class SpriteShape { Circle, Box, RoundedBox, Ring, Star, Spikes, Triangle, Capsule, Diamond, Hexagon };

/// Where a text sits against its anchor point.
enum class TextAlignment { Left, Center, Right };

/// The soft backdrop behind the world.
enum class BackgroundStyle {
  Flat,      ///< one colour
  Gradient,  ///< the colour at the top, shaded towards the bottom
  Vignette,  ///< the colour in the middle, shaded towards the corners
};

/// The names scene files use for each value, in declaration order.
inline std::span<const std::string_view> NamesOf(SpriteShape) {
  static constexpr std::array<std::string_view, 10> names{"Circle",   "Box",      "RoundedBox", "Ring",    "Star",
                                                          "Spikes",   "Triangle", "Capsule",    "Diamond", "Hexagon"};
  return names;
}
inline std::span<const std::string_view> NamesOf(TextAlignment) {
  static constexpr std::array<std::string_view, 3> names{"Left", "Center", "Right"};
  return names;
}
inline std::span<const std::string_view> NamesOf(BackgroundStyle) {
  static constexpr std::array<std::string_view, 3> names{"Flat", "Gradient", "Vignette"};
  return names;
}

/// The fields sprites and UI images share for their shape's look, registered as one group:
/// outlineColor, outlineWidth, thickness (Ring), points and innerRatio (Star, Spikes).
template <class T>
void DescribeShapeLook(Fields<T>& f) {
  f.Field("outlineColor", &T::outlineColor)
      .Field("outlineWidth", &T::outlineWidth)
      .Field("thickness", &T::thickness)
      .Field("points", &T::points)
      .Field("innerRatio", &T::innerRatio);
}

}  // namespace pd
