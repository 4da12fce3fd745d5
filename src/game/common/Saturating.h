#pragma once
// Sums of the game's 32-bit counts (balls, bounces, points, coins) that stop at the type's
// ends instead of wrapping: a huge value from content or the protocol gives a huge count,
// never a negative one, and never undefined behaviour.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace pindrelle {

/// value clamped to the 32-bit range.
constexpr std::int32_t Saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

/// a + b, stopping at the 32-bit ends.
constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  return Saturated(std::int64_t{a} + std::int64_t{b});
}

/// a − b, stopping at the 32-bit ends.
constexpr std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
  return Saturated(std::int64_t{a} - std::int64_t{b});
}

/// a × b, stopping at the 32-bit ends.
constexpr std::int32_t SaturatingMul(std::int32_t a, std::int32_t b) {
  return Saturated(std::int64_t{a} * std::int64_t{b});
}

}  // namespace pindrelle
