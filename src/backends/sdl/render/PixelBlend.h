#pragma once
// Blending one colour over 32-bit pixels, shared by the software window's triangle and disc
// fills: the same rounding everywhere, so the two kinds of shape meet without a seam of
// different pixels.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "backends/sdl/render/TriangleRaster.h"

namespace pd::sdl::pixel {

// A whole pixel index for the first sample at or after `edge`, kept within [low, high].
// Called for every row of every triangle: the ceiling is taken by hand once the value is
// known to lie in (low, high], where a whole number converts exactly.
inline int FirstSampleAtOrAfter(float edge, float offset, int low, int high) {
  const float at = edge - offset;
  if (!(at > static_cast<float>(low))) return low;  // also for NaN
  if (at > static_cast<float>(high)) return high;
  const int whole = static_cast<int>(at);  // towards zero
  return static_cast<float>(whole) < at ? whole + 1 : whole;
}

inline std::uint32_t Blend(std::uint32_t under, int r, int g, int b, int a, const RasterTarget& t) {
  const auto mix = [a](int source, int below) {
    const int x = source * a + below * (255 - a) + 128;
    return (x + (x >> 8)) >> 8;
  };
  const int ur = static_cast<int>((under >> t.rShift) & 0xFFu);
  const int ug = static_cast<int>((under >> t.gShift) & 0xFFu);
  const int ub = static_cast<int>((under >> t.bShift) & 0xFFu);
  const std::uint32_t keep = under & ~((0xFFu << t.rShift) | (0xFFu << t.gShift) | (0xFFu << t.bShift));
  return keep | (static_cast<std::uint32_t>(mix(r, ur)) << t.rShift) |
         (static_cast<std::uint32_t>(mix(g, ug)) << t.gShift) | (static_cast<std::uint32_t>(mix(b, ub)) << t.bShift);
}

// With red and blue in bytes 0 and 2 and green in byte 1 (ARGB, XRGB, ABGR) red and blue
// blend together in one multiply: `source` is the colour already times its alpha.
inline constexpr std::uint32_t kRedBlue = 0x00FF00FFu;
inline constexpr std::uint32_t kGreen = 0x0000FF00u;

inline bool Packed(const RasterTarget& t) {
  return t.gShift == 8 && ((t.rShift == 16 && t.bShift == 0) || (t.rShift == 0 && t.bShift == 16));
}

inline std::uint32_t PackedBlend(std::uint32_t under, std::uint32_t sourceRedBlue, std::uint32_t sourceGreen,
                                 std::uint32_t a) {
  const std::uint32_t inverse = 255u - a;
  std::uint32_t rb = (under & kRedBlue) * inverse + sourceRedBlue + 0x00800080u;
  rb = ((rb + ((rb >> 8) & kRedBlue)) >> 8) & kRedBlue;
  std::uint32_t g = (under & kGreen) * inverse + sourceGreen + 0x00008000u;
  g = ((g + ((g >> 8) & kGreen)) >> 8) & kGreen;
  return (under & ~(kRedBlue | kGreen)) | rb | g;
}

// Spans of one translucent colour, the same pixels as PackedBlend on each; `keep` is the
// bits of a pixel that are not its red, green and blue. Most of a frame's pixels are such
// spans (trail bodies, the insides of shapes), so four are blended at once where the
// processor can. A shape's rows are mostly a few pixels long, so the colour's factors are
// laid out once for all of its spans.
class SpanBlender {
 public:
  SpanBlender(std::uint32_t sourceRedBlue, std::uint32_t sourceGreen, std::uint32_t a, std::uint32_t keep)
      : redBlue_(sourceRedBlue), green_(sourceGreen), alpha_(a) {
#if defined(__SSE2__)
    // Each byte widened to 16 bits: under × (255 − a) + colour × a + 128 stays below 65536.
    // The colour × a of bytes 0 and 2 are the halves of sourceRedBlue, byte 1's is
    // sourceGreen's middle; the kept byte is taken back from under.
    const std::uint32_t products[4] = {sourceRedBlue & 0xFFFFu, sourceGreen >> 8, sourceRedBlue >> 16, 0u};
    std::uint16_t add[4];
    std::uint16_t mul[4];
    for (int lane = 0; lane < 4; ++lane) {
      const bool kept = ((keep >> (8 * lane)) & 0xFFu) != 0;
      add[lane] = kept ? 0 : static_cast<std::uint16_t>(products[lane] + 128u);
      mul[lane] = kept ? 0 : static_cast<std::uint16_t>(255u - a);
    }
    adds_ = _mm_setr_epi16(static_cast<short>(add[0]), static_cast<short>(add[1]), static_cast<short>(add[2]),
                           static_cast<short>(add[3]), static_cast<short>(add[0]), static_cast<short>(add[1]),
                           static_cast<short>(add[2]), static_cast<short>(add[3]));
    muls_ = _mm_setr_epi16(static_cast<short>(mul[0]), static_cast<short>(mul[1]), static_cast<short>(mul[2]),
                           static_cast<short>(mul[3]), static_cast<short>(mul[0]), static_cast<short>(mul[1]),
                           static_cast<short>(mul[2]), static_cast<short>(mul[3]));
    kept_ = _mm_set1_epi32(static_cast<int>(keep));
#else
    (void)keep;
#endif
  }

  void operator()(std::uint32_t* pixel, std::uint32_t* const stop) const {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const auto blend = [this](__m128i half) {
      const __m128i x = _mm_add_epi16(_mm_mullo_epi16(half, muls_), adds_);
      return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; stop - pixel >= 4; pixel += 4) {
      const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
      const __m128i mixed =
          _mm_packus_epi16(blend(_mm_unpacklo_epi8(under, zero)), blend(_mm_unpackhi_epi8(under, zero)));
      const __m128i result = _mm_or_si128(_mm_andnot_si128(kept_, mixed), _mm_and_si128(kept_, under));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), result);
    }
#endif
    for (; pixel != stop; ++pixel) *pixel = PackedBlend(*pixel, redBlue_, green_, alpha_);
  }

 private:
  std::uint32_t redBlue_, green_, alpha_;
#if defined(__SSE2__)
  __m128i adds_, muls_, kept_;
#endif
};

// A span of one opaque colour: `solid` over the bits that are not `keep`, four pixels at a
// time where the processor can.
inline void FillSpan(std::uint32_t* pixel, std::uint32_t* const stop, std::uint32_t solid, std::uint32_t keep) {
#if defined(__SSE2__)
  const __m128i colour = _mm_set1_epi32(static_cast<int>(solid));
  const __m128i kept = _mm_set1_epi32(static_cast<int>(keep));
  for (; stop - pixel >= 4; pixel += 4) {
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), _mm_or_si128(_mm_and_si128(under, kept), colour));
  }
#endif
  for (; pixel != stop; ++pixel) *pixel = (*pixel & keep) | solid;
}

// The colour (bytes) times alpha, laid out as the target's pixels.
inline void Premultiplied(int r, int g, int b, std::uint32_t a, const RasterTarget& t, std::uint32_t& redBlue,
                          std::uint32_t& green) {
  redBlue = ((static_cast<std::uint32_t>(r) << t.rShift) | (static_cast<std::uint32_t>(b) << t.bShift)) * a;
  green = (static_cast<std::uint32_t>(g) << 8) * a;
}

}  // namespace pd::sdl::pixel
