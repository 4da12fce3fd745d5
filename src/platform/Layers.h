#pragma once
// The 32 named layers (names in content/build.json) and masks built from them.
#include <cstdint>
#include <string>
#include <string_view>

namespace pd::Layers {

/// Index of a named layer, or -1 when there is none.
int IndexOf(std::string_view name);
/// Name of a layer index ("" when unnamed).
std::string NameOf(int index);
/// A mask of the named layer alone (0 when the name is unknown).
inline uint32_t Mask(std::string_view name) {
  const int i = IndexOf(name);
  return i < 0 ? 0u : (1u << static_cast<unsigned>(i));
}
/// Every layer.
constexpr uint32_t kAll = 0xFFFFFFFFu;

}  // namespace pd::Layers
