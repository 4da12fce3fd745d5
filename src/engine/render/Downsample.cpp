/*
 * Shrinks an RGBA image by averaging each square of factor by factor pixels, channel by channel.
 * Columns and rows that don't fill a square are dropped at the right and bottom: 5 by 5 at factor
 * 2 gives 2 by 2.
 */
#include "engine/render/Downsample.h"

namespace pd::engine {

void DownsampleBox(std::span<const std::uint8_t> rgba, int width, int height, int factor,
                   std::vector<std::uint8_t>& out) {
  // Keeps the divisions below valid; factor 1 copies the pixels.
  if (factor < 1) factor = 1;
  const std::size_t outWidth = static_cast<std::size_t>(width / factor);
  const std::size_t outHeight = static_cast<std::size_t>(height / factor);
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  const std::size_t f = static_cast<std::size_t>(factor);
  const unsigned area = static_cast<unsigned>(factor * factor);
  out.resize(outWidth * outHeight * 4);
  for (std::size_t y = 0; y < outHeight; ++y) {
    for (std::size_t x = 0; x < outWidth; ++x) {
      unsigned sum[4] = {0, 0, 0, 0};
      for (std::size_t dy = 0; dy < f; ++dy) {
        const std::uint8_t* row = &rgba[(y * f + dy) * stride + x * f * 4];
        for (std::size_t i = 0; i < f * 4; ++i) sum[i % 4] += row[i];
      }
      std::uint8_t* pixel = &out[(y * outWidth + x) * 4];
      // Adding half the area rounds to nearest: at factor 2 a sum of 2 gives 1, a sum of 1 gives
      // 0.
      for (int c = 0; c < 4; ++c) pixel[c] = static_cast<std::uint8_t>((sum[c] + area / 2) / area);
    }
  }
}

}  // namespace pd::engine
