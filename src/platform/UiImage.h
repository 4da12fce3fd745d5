#pragma once
// A UI image: a procedural shape in its rect, optionally partly filled (progress bars,
// timer rings). Images are what presses land on: a button is pressed through the images of
// its object and its children.
#include <array>
#include <span>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rendering.h"

namespace pd {

/// The shapes a UI image is drawn with.
enum class ImageShape { Rect, RoundedRect, Circle, Ring, Star, Spikes, Triangle, Capsule, Diamond, Hexagon };

/// How much of an image a fill amount shows.
enum class FillMethod {
  None,        ///< all of it
  Horizontal,  ///< from the left edge, fillAmount of the width
  Radial,      ///< a pie from 12 o'clock, clockwise, fillAmount of a turn
};

/// The names scene files use for each value, in declaration order.
inline std::span<const std::string_view> NamesOf(ImageShape) {
  static constexpr std::array<std::string_view, 10> names{"Rect",   "RoundedRect", "Circle",  "Ring",    "Star",
                                                          "Spikes", "Triangle",    "Capsule", "Diamond", "Hexagon"};
  return names;
}
/// The names scene files use for each value, in declaration order.
inline std::span<const std::string_view> NamesOf(FillMethod) {
  static constexpr std::array<std::string_view, 3> names{"None", "Horizontal", "Radial"};
  return names;
}

/// A shape in its object's rect, in canvas units; catches presses unless raycastTarget is off.
class Image : public Registered<Image, Component> {
 public:
  static constexpr const char* kTypeName = "Image";

  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  ImageShape shape = ImageShape::Rect;
  float cornerRadius = 24.0f;  ///< RoundedRect: canvas units, clamped to half the smaller side
  FillMethod fillMethod = FillMethod::None;
  /// The part shown with a fill method: stored as given, clamped to 0..1 when drawn.
  float fillAmount = 1.0f;
  bool raycastTarget = true;                      ///< catches presses (even when fully transparent)
  Color outlineColor{0.19f, 0.20f, 0.27f, 1.0f};  ///< soft ink
  float outlineWidth = 0.0f;                      ///< canvas units inside the edge; 0: none
  bool dropShadow = false;                        ///< soft shadow below
  float thickness = 0.0f;                         ///< Ring: band over the smaller half-size, 0..1 (0: the default)
  int points = 0;                                 ///< Star, Spikes: number of tips (0: the default)
  float innerRatio = 0.0f;                        ///< Star, Spikes: inner over outer radius, 0..1 (0: the default)

  static void Describe(Fields<Image>& f) {
    f.Field("color", &Image::color)
        .Field("shape", &Image::shape)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("dropShadow", &Image::dropShadow);
    DescribeShapeLook(f);
  }
};

}  // namespace pd
