#pragma once
// Averages a supersampled picture down to its final size.
#include <cstdint>
#include <span>
#include <vector>

namespace pd::engine {

/// Replaces out with RGBA rows (width/factor × height/factor) whose pixels each average a
/// factor×factor block of rgba (width × height, rows top first). factor 1 copies.
void DownsampleBox(std::span<const std::uint8_t> rgba, int width, int height, int factor,
                   std::vector<std::uint8_t>& out);

}  // namespace pd::engine
