#pragma once
// What the renderers' text caches share: the sizes a string is rasterised at, and how long a
// rasterised string is kept once it goes unused.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace pd::engine {

inline constexpr int kTextMinPixelSize = 4;
inline constexpr int kTextMaxPixelSize = 480;
inline constexpr std::uint64_t kTextSweepEvery = 30;  ///< frames between sweeps
inline constexpr std::uint64_t kTextKeepFrames = 90;  ///< how long an unused string stays
inline constexpr std::size_t kTextSoftLimit = 384;    ///< strings held before each frame sweeps

/// The pixel size a run's text is rasterised at: exact below 32 pixels, above in steps of 4
/// and scaled the rest of the way, so a zooming label does not rasterise a string for every
/// frame of the zoom.
inline int QuantizedTextSize(float pixelSize) {
  const int exact = static_cast<int>(std::lround(pixelSize));
  const int size = exact < 32 ? exact : static_cast<int>(std::lround(pixelSize / 4.0f)) * 4;
  return std::clamp(size, kTextMinPixelSize, kTextMaxPixelSize);
}

/// Whether a cache holding `cached` strings sweeps out unused ones after frame `frame`.
constexpr bool TextSweepDue(std::uint64_t frame, std::size_t cached) {
  return frame % kTextSweepEvery == 0 || cached >= kTextSoftLimit;
}

/// The frame a string must have been used in, or since, to stay in such a sweep: the last
/// kTextKeepFrames, or the last frame alone when the cache is full.
constexpr std::uint64_t TextKeptFrom(std::uint64_t frame, std::size_t cached) {
  if (cached >= kTextSoftLimit) return frame - 1;
  return frame > kTextKeepFrames ? frame - kTextKeepFrames : 0;
}

}  // namespace pd::engine
