#pragma once
// The shared words of the world's look: the procedural shapes that sprites and particles are
// drawn with, text alignment and the camera's backdrop styles. Scene files name them.
#include <array>
#include <cctype>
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

namespace detail {

inline bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

/// Writes an enum as the name of its value; reads a name (any letter case) or its number.
template <class E>
struct NamedEnumCodec {
  static Json Write(const E& v, const FieldContext&) {
    const auto names = NamesOf(E{});
    const auto index = static_cast<std::size_t>(v);
    return index < names.size() ? Json(std::string(names[index])) : Json(static_cast<int>(v));
  }
  static void Read(E& v, const Json& j, const FieldContext&) {
    const auto names = NamesOf(E{});
    if (j.is_number_integer()) {
      const int index = j.get<int>();
      if (index >= 0 && static_cast<std::size_t>(index) < names.size()) {
        v = static_cast<E>(index);
        return;
      }
    } else if (j.is_string()) {
      const std::string text = j.get<std::string>();
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (SameNameIgnoringCase(text, names[i])) {
          v = static_cast<E>(i);
          return;
        }
      }
    }
    std::string choices;
    for (std::string_view n : names) choices += (choices.empty() ? "" : ", ") + std::string(n);
    throw FieldError("expected one of " + choices + ", got " + j.dump());
  }
  static void Copy(E& to, const E& from, const FieldContext&) { to = from; }
};

}  // namespace detail

template <>
struct FieldCodec<SpriteShape> : detail::NamedEnumCodec<SpriteShape> {};
template <>
struct FieldCodec<TextAlignment> : detail::NamedEnumCodec<TextAlignment> {};
template <>
struct FieldCodec<BackgroundStyle> : detail::NamedEnumCodec<BackgroundStyle> {};

}  // namespace pd
