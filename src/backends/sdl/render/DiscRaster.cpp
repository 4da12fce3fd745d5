/*
 * Turns each disc into rows of pixel spans: the row's distance from the centre gives, by
 * Pythagoras, where the outer and inner circles cross it, and so a left rim, a solid middle and a
 * right rim. The middle takes the fast span fills where it can; a rim pixel gets an alpha of its
 * own. FillDiscs does this on the caller's thread, while FillDiscsInBands first lists the discs by
 * band and then has each band fill its own list.
 */
#include "backends/sdl/render/DiscRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "backends/sdl/render/BandSplit.h"
#include "backends/sdl/render/PixelBlend.h"

namespace pd::sdl {
namespace {

using namespace pixel;

void FillDisc(const RasterTarget& t, const RasterDisc& disc, float offset) {
  const SDL_Color c = disc.color;
  const float outer = disc.outer;
  const float inner = std::clamp(disc.inner, 0.0f, outer);
  if (c.a == 0 || !(outer > 0.0f)) return;
  const float cx = disc.center.x, cy = disc.center.y;
  const int left = t.clip.x, right = t.clip.x + t.clip.w;
  // Rows whose sample height falls in [cy - outer, cy + outer), cut to the clip: with cy 10, outer
  // 2 and offset 0.5 these are rows 8 to 11.
  const int top = FirstSampleAtOrAfter(cy - outer, offset, t.clip.y, t.clip.y + t.clip.h);
  const int bottom = FirstSampleAtOrAfter(cy + outer, offset, t.clip.y, t.clip.y + t.clip.h);
  const bool packed = Packed(t);
  const std::uint32_t keep = ~((0xFFu << t.rShift) | (0xFFu << t.gShift) | (0xFFu << t.bShift));
  const std::uint32_t solid =
      (std::uint32_t{c.r} << t.rShift) | (std::uint32_t{c.g} << t.gShift) | (std::uint32_t{c.b} << t.bShift);
  std::uint32_t redBlue = 0, green = 0;
  Premultiplied(c.r, c.g, c.b, c.a, t, redBlue, green);
  const float rim = outer - inner;
  const auto blendOne = [&](std::uint32_t* pixel, std::uint32_t alpha) {
    if (alpha == 0) return;
    // Blending at 255 gives exactly the colour itself, so the multiplies are skipped.
    if (alpha == 255) {
      *pixel = (*pixel & keep) | solid;
    } else if (packed) {
      std::uint32_t rb = 0, g = 0;
      Premultiplied(c.r, c.g, c.b, alpha, t, rb, g);
      *pixel = PackedBlend(*pixel, rb, g, alpha);
    } else {
      *pixel = Blend(*pixel, c.r, c.g, c.b, static_cast<int>(alpha), t);
    }
  };
  // A rim pixel's alpha: the disc's, times how far in from `outer` its centre lies.
  const auto rimAlpha = [&](float dx, float dy) {
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Without a rim the edge is hard, and nothing is divided by zero. With outer 10, inner 6 and
    // distance 9 the cover is 0.25, so an alpha of 200 becomes 50.
    const float cover =
        rim > 0.0f ? std::clamp((outer - distance) / rim, 0.0f, 1.0f) : (distance < outer ? 1.0f : 0.0f);
    return static_cast<std::uint32_t>(static_cast<float>(c.a) * cover + 0.5f);
  };
  const SpanBlender blendSolid(redBlue, green, c.a, keep);
  for (int row = top; row < bottom; ++row) {
    const float dy = static_cast<float>(row) + offset - cy;
    const float outerSquare = outer * outer - dy * dy;
    if (!(outerSquare > 0.0f)) continue;
    const float outerHalf = std::sqrt(outerSquare);
    const int first = FirstSampleAtOrAfter(cx - outerHalf, offset, left, right);
    const int end = FirstSampleAtOrAfter(cx + outerHalf, offset, left, right);
    if (first >= end) continue;
    // A row that misses the inner circle keeps this empty middle at `end`: the left rim loop takes
    // the whole row and the right one nothing.
    int solidFirst = end, solidEnd = end;
    const float innerSquare = inner * inner - dy * dy;
    if (innerSquare > 0.0f) {
      const float innerHalf = std::sqrt(innerSquare);
      // Held within [first, end], the three runs meet without gap or overlap, so no pixel is
      // blended twice. With cx 10, outer 5, inner 3, dy 0.5 and offset 0.5 the rims are columns
      // 5-6 and 13-14, the middle 7-12.
      solidFirst = FirstSampleAtOrAfter(cx - innerHalf, offset, first, end);
      solidEnd = std::max(solidFirst, FirstSampleAtOrAfter(cx + innerHalf, offset, first, end));
    }
    std::uint32_t* const line = t.pixels + static_cast<std::ptrdiff_t>(row) * t.pitch;
    for (int x = first; x < solidFirst; ++x) blendOne(line + x, rimAlpha(static_cast<float>(x) + offset - cx, dy));
    if (c.a == 255) {
      FillSpan(line + solidFirst, line + solidEnd, solid, keep);
    } else if (packed) {
      blendSolid(line + solidFirst, line + solidEnd);
    } else {
      for (int x = solidFirst; x < solidEnd; ++x) line[x] = Blend(line[x], c.r, c.g, c.b, c.a, t);
    }
    for (int x = solidEnd; x < end; ++x) blendOne(line + x, rimAlpha(static_cast<float>(x) + offset - cx, dy));
  }
}

}  // namespace

void FillDiscs(const RasterTarget& target, std::span<const RasterDisc> discs, float sampleOffset) {
  if (target.pixels == nullptr || target.clip.w <= 0 || target.clip.h <= 0) return;
  for (const RasterDisc& disc : discs) FillDisc(target, disc, sampleOffset);
}

void FillDiscsInBands(const RasterTarget& target, std::span<const RasterDisc> discs, float sampleOffset,
                      RasterBands& bands, std::vector<std::vector<int>>& binned) {
  if (target.pixels == nullptr || target.clip.w <= 0 || target.clip.h <= 0) return;
  const BandSplit split(target, sampleOffset);
  split.Clear(binned);
  for (std::size_t i = 0; i < discs.size(); ++i) {
    int first = 0, last = 0;
    if (!split.Reach(discs[i].center.y - discs[i].outer, discs[i].center.y + discs[i].outer, first, last)) continue;
    // A disc across a border goes to several bands; indices are added in rising order, so each
    // band still draws later discs over earlier ones.
    for (int band = first; band <= last; ++band) binned[static_cast<std::size_t>(band)].push_back(static_cast<int>(i));
  }
  split.Run(bands, [&](int band, const RasterTarget& part) {
    for (const int index : binned[static_cast<std::size_t>(band)]) {
      FillDisc(part, discs[static_cast<std::size_t>(index)], sampleOffset);
    }
  });
}

}  // namespace pd::sdl
