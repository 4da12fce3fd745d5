#pragma once
// A target's clip cut into bands of whole rows for the banded fills: which bands an item
// reaches, and each band filled by whichever of the bands' threads is free next.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "backends/sdl/render/RasterBands.h"
#include "backends/sdl/render/TriangleRaster.h"

namespace pd::sdl {

class BandSplit {
 public:
  /// About kBands bands, none under kFewestRows rows: enough that the threads finish close
  /// together. Samples are taken at `sampleOffset`.
  static constexpr int kBands = 24;
  static constexpr int kFewestRows = 8;
  BandSplit(const RasterTarget& target, float sampleOffset)
      : target_(target),
        rows_(target.clip.h),
        bandRows_(std::max(kFewestRows, (rows_ + kBands - 1) / kBands)),
        count_((rows_ + bandRows_ - 1) / bandRows_),
        top_(static_cast<float>(target.clip.y) + sampleOffset) {}

  /// One empty list a band, reusing what `binned` held.
  template <class Entry>
  void Clear(std::vector<std::vector<Entry>>& binned) const {
    binned.resize(static_cast<std::size_t>(count_));
    for (std::vector<Entry>& bin : binned) bin.clear();
  }

  /// The bands [first, last] that an item spanning target rows [low, high] may sample;
  /// false when it reaches none.
  bool Reach(float low, float high, int& first, int& last) const {
    low -= top_, high -= top_;
    if (!(high >= -1.0f) || !(low < static_cast<float>(rows_))) return false;
    first = std::clamp(static_cast<int>(std::floor(std::max(low, 0.0f))) / bandRows_, 0, count_ - 1);
    last =
        std::clamp(static_cast<int>(std::ceil(std::min(high, static_cast<float>(rows_)))) / bandRows_, 0, count_ - 1);
    return true;
  }

  /// fill(band, part) for every band, `part` being the target clipped to that band's rows.
  template <class Fill>
  void Run(RasterBands& bands, const Fill& fill) const {
    std::atomic<int> next{0};
    bands.Run([&](int) {
      for (int band = next++; band < count_; band = next++) {
        RasterTarget part = target_;
        part.clip.y = target_.clip.y + band * bandRows_;
        part.clip.h = std::min(bandRows_, target_.clip.y + target_.clip.h - part.clip.y);
        fill(band, part);
      }
    });
  }

 private:
  RasterTarget target_;
  int rows_;
  int bandRows_;
  int count_;
  float top_;
};

}  // namespace pd::sdl
