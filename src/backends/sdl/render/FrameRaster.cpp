/*
 * Sorts a frame's triangles, discs and stamps into one list per band, then has each band fill its
 * list in order. FillFrame walks the items element by element, asks RowsOf for the heights each
 * may reach, and adds it to the bands the split names, joining neighbours so that the fills still
 * get long ranges. FillStamp, the text fill, reads one coverage byte per pixel when a stamp is
 * unscaled at a whole position, and otherwise samples through Taps. The lists are written before
 * the bands start and only read while they run.
 */
#include "backends/sdl/render/FrameRaster.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/render/BandSplit.h"
#include "backends/sdl/render/PixelBlend.h"

namespace pd::sdl {
namespace {

using namespace pixel;

// Where a column (or a row) of target pixels samples a stamp's own pixels (centres at whole
// + 0.5), bilinearly: the two neighbours, its edge pixels held beyond it (as SDL's linear
// scaling does), and the weight of the second. A stamp's columns are worked out once for all
// its rows.
struct Tap {
  int near = 0, far = 0;
  float weight = 0.0f;
};

// `u` is in stamp pixels. With size 10, u 2.25 gives pixels 1 and 2 and weight 0.75; u 0.2 gives
// pixel 0 twice, so the weight no longer matters.
Tap TapAt(float u, int size) {
  const float fu = std::floor(u - 0.5f);
  const int whole = static_cast<int>(fu);
  return {std::clamp(whole, 0, size - 1), std::clamp(whole + 1, 0, size - 1), u - 0.5f - fu};
}

// The rows [top, bottom) an item may reach, for binning.
void RowsOf(const RasterFrame& frame, RasterFrame::Kind kind, std::size_t index, float& top, float& bottom) {
  switch (kind) {
    case RasterFrame::Kind::Triangles: {
      // `index` is the triangle's first entry in indices; the vertices are looked up unchecked, so
      // ValidTriangle must have passed before.
      const float ya = frame.vertices[static_cast<std::size_t>(frame.indices[index])].position.y;
      const float yb = frame.vertices[static_cast<std::size_t>(frame.indices[index + 1])].position.y;
      const float yc = frame.vertices[static_cast<std::size_t>(frame.indices[index + 2])].position.y;
      top = std::min({ya, yb, yc}), bottom = std::max({ya, yb, yc});
      return;
    }
    case RasterFrame::Kind::Discs:
      top = frame.discs[index].center.y - frame.discs[index].outer;
      bottom = frame.discs[index].center.y + frame.discs[index].outer;
      return;
    case RasterFrame::Kind::Stamps:
      top = frame.stamps[index].y;
      bottom = frame.stamps[index].y + static_cast<float>(frame.stamps[index].height) * frame.stamps[index].scale;
      return;
  }
}

// Checks the three index values only: the caller must see to it that i + 2 is still inside
// indices.
bool ValidTriangle(const RasterFrame& frame, std::size_t i) {
  const auto count = static_cast<int>(frame.vertices.size());
  for (std::size_t k = i; k < i + 3; ++k) {
    if (frame.indices[k] < 0 || frame.indices[k] >= count) return false;
  }
  return true;
}

}  // namespace

void FillStamp(const RasterTarget& t, const SdlText::Stamp& stamp) {
  if (stamp.coverage == nullptr || stamp.width <= 0 || stamp.height <= 0 || stamp.color.a == 0 ||
      !(stamp.scale > 0.0f)) {
    return;
  }
  const float width = static_cast<float>(stamp.width) * stamp.scale;
  const float height = static_cast<float>(stamp.height) * stamp.scale;
  // Floor and ceiling take in pixels the stamp only partly touches; the box is then cut to the
  // clip.
  const int left = std::max(t.clip.x, static_cast<int>(std::floor(stamp.x)));
  const int right = std::min(t.clip.x + t.clip.w, static_cast<int>(std::ceil(stamp.x + width)));
  const int top = std::max(t.clip.y, static_cast<int>(std::floor(stamp.y)));
  const int bottom = std::min(t.clip.y + t.clip.h, static_cast<int>(std::ceil(stamp.y + height)));
  const SDL_Color c = stamp.color;
  const bool packed = Packed(t);
  // Unscaled at a whole pixel (text's usual case): one coverage byte a pixel.
  const bool exact = stamp.scale == 1.0f && stamp.x == std::floor(stamp.x) && stamp.y == std::floor(stamp.y);
  // Used on the exact path alone, where the cast drops no fraction.
  const int originX = static_cast<int>(stamp.x), originY = static_cast<int>(stamp.y);
  const std::uint32_t keep = ~((0xFFu << t.rShift) | (0xFFu << t.gShift) | (0xFFu << t.bShift));
  const std::uint32_t solid =
      (std::uint32_t{c.r} << t.rShift) | (std::uint32_t{c.g} << t.gShift) | (std::uint32_t{c.b} << t.bShift);
  std::uint32_t solidRedBlue = 0, solidGreen = 0;
  Premultiplied(c.r, c.g, c.b, c.a, t, solidRedBlue, solidGreen);
  const SpanBlender blendSolid(solidRedBlue, solidGreen, c.a, keep);
  const auto blend = [&](std::uint32_t& pixel, int cover) {
    // Cover times alpha over 255, rounded, without a division: cover 128 and alpha 200 give 25728,
    // then (25728 + 100) >> 8 = 100. Whole cover gives back the colour's alpha unchanged, so
    // single pixels and solid runs agree.
    const int product = cover * c.a + 128;
    const auto alpha = static_cast<std::uint32_t>((product + (product >> 8)) >> 8);
    if (alpha == 0) return;
    if (packed) {
      std::uint32_t redBlue = 0, green = 0;
      Premultiplied(c.r, c.g, c.b, alpha, t, redBlue, green);
      pixel = PackedBlend(pixel, redBlue, green, alpha);
    } else {
      pixel = Blend(pixel, c.r, c.g, c.b, static_cast<int>(alpha), t);
    }
  };
  std::vector<Tap> columns;
  if (!exact) {
    columns.reserve(static_cast<std::size_t>(std::max(0, right - left)));
    for (int x = left; x < right; ++x) {
      // The pixel's centre carried back into the stamp: at scale 2 and stamp.x 10, column 13 reads
      // u = 1.75. Entry 0 belongs to `left`, hence the x - left in the row loop.
      columns.push_back(TapAt((static_cast<float>(x) + 0.5f - stamp.x) / stamp.scale, stamp.width));
    }
  }
  for (int row = top; row < bottom; ++row) {
    std::uint32_t* const line = t.pixels + static_cast<std::ptrdiff_t>(row) * t.pitch;
    if (exact) {
      // Most of a string's box is blank between and around its glyphs: skipped at once.
      const std::uint8_t* source = stamp.coverage + static_cast<std::ptrdiff_t>(row - originY) * stamp.width - originX;
      // Inside large glyphs the coverage is whole: such runs go at once, as one colour.
      for (int x = left; x < right; ++x) {
        if (source[x] == 0) continue;
        if (source[x] != 255) {
          blend(line[x], source[x]);
          continue;
        }
        int end = x + 1;
        while (end < right && source[end] == 255) ++end;
        if (c.a == 255) {
          FillSpan(line + x, line + end, solid, keep);
        } else if (packed) {
          blendSolid(line + x, line + end);
        } else {
          for (int k = x; k < end; ++k) blend(line[k], 255);
        }
        // The loop's own ++x then lands on `end`, the first pixel after the run.
        x = end - 1;
      }
      continue;
    }
    const Tap down = TapAt((static_cast<float>(row) + 0.5f - stamp.y) / stamp.scale, stamp.height);
    const std::uint8_t* const upper = stamp.coverage + static_cast<std::ptrdiff_t>(down.near) * stamp.width;
    const std::uint8_t* const lower = stamp.coverage + static_cast<std::ptrdiff_t>(down.far) * stamp.width;
    for (int x = left; x < right; ++x) {
      const Tap& across = columns[static_cast<std::size_t>(x - left)];
      const int ul = upper[across.near], ur = upper[across.far], ll = lower[across.near], lr = lower[across.far];
      if ((ul | ur | ll | lr) == 0) continue;  // blank (most of a string's box): blends nothing
      const float above = static_cast<float>(ul) + static_cast<float>(ur - ul) * across.weight;
      const float below = static_cast<float>(ll) + static_cast<float>(lr - ll) * across.weight;
      // Mixes along both rows, then between them: corners 0, 100 over 100, 200 with weights 0.25
      // across and 0.5 down give 25 and 125, then 75. Adding 0.5 makes the cast round.
      blend(line[x], static_cast<int>(above + (below - above) * down.weight + 0.5f));
    }
  }
}

void FillFrame(const RasterTarget& target, const RasterFrame& frame, float sampleOffset, RasterBands& bands,
               std::vector<std::vector<RasterFrame::Item>>& binned) {
  if (target.pixels == nullptr || target.clip.w <= 0 || target.clip.h <= 0) return;
  const BandSplit split(target, sampleOffset);
  split.Clear(binned);
  // Each element goes to the bands it may reach, as a one-element item (neighbours of one
  // kind in a band are joined again).
  const auto bin = [&](RasterFrame::Kind kind, std::size_t index, std::size_t size) {
    float low = 0.0f, high = 0.0f;
    RowsOf(frame, kind, index, low, high);
    int first = 0, last = 0;
    if (!split.Reach(low, high, first, last)) return;
    for (int band = first; band <= last; ++band) {
      std::vector<RasterFrame::Item>& items = binned[static_cast<std::size_t>(band)];
      // Joined only when the ranges touch: triangles at 0 and 3 become one item of 6 indices, but
      // if the one at 3 missed this band, that at 6 starts a new item. Only the last item is
      // looked at, so the order stays the frame's.
      if (!items.empty() && items.back().kind == kind && items.back().first + items.back().count == index) {
        items.back().count += size;
      } else {
        items.push_back({kind, index, size});
      }
    }
  };
  for (const RasterFrame::Item& item : frame.items) {
    if (item.kind == RasterFrame::Kind::Triangles) {
      // A tail of fewer than three indices is left out, which also keeps ValidTriangle's reads
      // inside the item.
      for (std::size_t i = item.first; i + 3 <= item.first + item.count; i += 3) {
        if (ValidTriangle(frame, i)) bin(item.kind, i, 3);
      }
    } else {
      for (std::size_t i = item.first; i < item.first + item.count; ++i) bin(item.kind, i, 1);
    }
  }
  // Each band reads its own list and fills within `part`, so an element listed in several bands is
  // drawn in pieces.
  split.Run(bands, [&](int band, const RasterTarget& part) {
    for (const RasterFrame::Item& item : binned[static_cast<std::size_t>(band)]) {
      switch (item.kind) {
        case RasterFrame::Kind::Triangles:
          FillTriangles(part, frame.vertices, frame.indices.subspan(item.first, item.count), sampleOffset);
          break;
        case RasterFrame::Kind::Discs:
          FillDiscs(part, frame.discs.subspan(item.first, item.count), sampleOffset);
          break;
        case RasterFrame::Kind::Stamps:
          // Stamps take no sampleOffset: FillStamp samples at pixel centres whatever the offset.
          for (std::size_t i = item.first; i < item.first + item.count; ++i) FillStamp(part, frame.stamps[i]);
          break;
      }
    }
  });
}

}  // namespace pd::sdl
