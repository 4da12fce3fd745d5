/*
 * Fills colour-interpolated triangles straight into 32-bit pixels, one row span at a time.
 * FillTriangles checks each index triple and passes it to FillTriangle, which sorts the vertices
 * by height, finds the rows and columns to visit and picks a flat or a shaded fill; both fills
 * walk the same Rows. FillTrianglesInBands first sorts the triples into bins by the bands they
 * reach, then runs FillTriangles on each band's own target. TargetOf prepares the pixel layout and
 * clip that all of this relies on, and an empty clip ends either entry point at once.
 */
#include "backends/sdl/render/TriangleRaster.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "backends/sdl/render/BandSplit.h"
#include "backends/sdl/render/PixelBlend.h"

namespace pd::sdl {
namespace {

using namespace pixel;

// One channel's value over the triangle's plane: at + dx · (x − x0) + dy · (y − y0).
struct Gradient {
  float at = 0.0f, dx = 0.0f, dy = 0.0f;
};

std::array<float, 4> Channels(const SDL_Color& c) {
  return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)};
}

// An edge from its upper end p to q: where it crosses the row at y. An edge two triangles
// share has the same upper end in both, so both get the very same x and split the row there.
struct Edge {
  // A level edge gets slope 0 instead of a division by zero. From (2, 1) to (6, 9) the slope is
  // 0.5, so At(3) gives 3.
  Edge(const SDL_FPoint& p, const SDL_FPoint& q)
      : x(p.x), y(p.y), slope(q.y > p.y ? (q.x - p.x) / (q.y - p.y) : 0.0f) {}
  float At(float row) const { return x + (row - y) * slope; }
  float x, y, slope;
};

// Equal heights are ordered by x, so the order of two distinct points never depends on which
// triangle lists them or in what sequence.
bool Above(const SDL_Vertex* a, const SDL_Vertex* b) {
  return a->position.y < b->position.y || (a->position.y == b->position.y && a->position.x < b->position.x);
}

// The triangle's rows from top to bottom: span(row, y, first, end) for each row with pixel
// centres [first, end) inside, y being the row's sample height.
struct Rows {
  SDL_FPoint middle;  // the middle vertex: the short edges meet there
  // The long edge runs from the top vertex to the bottom one; the upper and lower edges reach the
  // same ends by way of the middle vertex.
  Edge longEdge, upperEdge, lowerEdge;
  // Half-open ranges already cut to the target's clip, so Each needs no further bounds check.
  int top, bottom, left, right;
  float offset;

  template <typename Span>
  void Each(const RasterTarget& t, const Span& span) const {
    for (int row = top; row < bottom; ++row) {
      const float y = static_cast<float>(row) + offset;
      float from = longEdge.At(y);
      // A row exactly level with the middle vertex takes the lower edge.
      float to = y < middle.y ? upperEdge.At(y) : lowerEdge.At(y);
      // The middle vertex may lie on either side of the long edge, so the two crossings come in
      // either order.
      if (from > to) std::swap(from, to);
      // Both limits go through the same rounding: where two triangles share an edge, one's end
      // equals the other's first, leaving neither a gap nor an overlap.
      const int first = FirstSampleAtOrAfter(from, offset, left, right);
      const int end = FirstSampleAtOrAfter(to, offset, left, right);
      // A sliver can pass between two pixel centres. Skipping it also promises the span callbacks
      // at least one pixel.
      if (first >= end) continue;
      // The pitch counts pixels, not bytes; the row is widened before multiplying so that a large
      // surface cannot overflow int.
      std::uint32_t* const pixel = t.pixels + static_cast<std::ptrdiff_t>(row) * t.pitch + first;
      span(pixel, pixel + (end - first), y, first, end);
    }
  }
};

// One colour over the whole triangle: its blend worked out once, for its rows only.
void FillFlat(const RasterTarget& t, const Rows& rows, const SDL_Color& flat) {
  // The bits outside the three colour bytes, which must survive the fill: shifts of 16, 8 and 0
  // give 0xFF000000.
  const std::uint32_t keepBits = ~((0xFFu << t.rShift) | (0xFFu << t.gShift) | (0xFFu << t.bShift));
  // At full alpha the blend gives the source colour itself, so a plain fill is enough.
  if (flat.a == 255) {
    const std::uint32_t solid =
        (std::uint32_t{flat.r} << t.rShift) | (std::uint32_t{flat.g} << t.gShift) | (std::uint32_t{flat.b} << t.bShift);
    rows.Each(
        t, [&](std::uint32_t* pixel, std::uint32_t* stop, float, int, int) { FillSpan(pixel, stop, solid, keepBits); });
  } else if (Packed(t)) {
    std::uint32_t flatRedBlue = 0, flatGreen = 0;
    Premultiplied(flat.r, flat.g, flat.b, flat.a, t, flatRedBlue, flatGreen);
    const SpanBlender blendFlat(flatRedBlue, flatGreen, flat.a, keepBits);
    rows.Each(t, [&](std::uint32_t* pixel, std::uint32_t* stop, float, int, int) { blendFlat(pixel, stop); });
  } else {
    rows.Each(t, [&](std::uint32_t* pixel, std::uint32_t* stop, float, int, int) {
      for (; pixel != stop; ++pixel) *pixel = Blend(*pixel, flat.r, flat.g, flat.b, flat.a, t);
    });
  }
}

// Colours interpolated over the triangle's plane (g, from the first vertex p0).
void FillShaded(const RasterTarget& t, const Rows& rows, const std::array<Gradient, 4>& g, const SDL_FPoint& p0) {
  const bool packed = Packed(t);
  const float offset = rows.offset;
  rows.Each(t, [&](std::uint32_t* pixel, std::uint32_t* const stop, float y, int first, int end) {
    // Values at the span's first and last centres (inside the triangle, so within the
    // vertices' range), stepped across in 16.16 fixed point.
    const float x = static_cast<float>(first) + offset;
    const float last = static_cast<float>(end - 1) + offset;
    std::array<std::int32_t, 4> value, step;
    // A span of n pixels has n − 1 steps between its first and last centres: five pixels give
    // 65536 / 4 = 16384. A single pixel has no step and would divide by zero.
    const float perPixel = end - first > 1 ? 65536.0f / static_cast<float>(end - 1 - first) : 0.0f;
    for (std::size_t k = 0; k < 4; ++k) {
      const float along = g[k].at + g[k].dy * (y - p0.y);
      // Rounding can push the plane's value slightly past the vertices' range, and a channel
      // outside 0..255 would not fit its byte.
      const float start = std::clamp(along + g[k].dx * (x - p0.x), 0.0f, 255.0f);
      // The added half makes the later shift by 16 round to nearest: 10.6 becomes 727449, which
      // shifts down to 11. Even 255 stays well inside 32 bits.
      value[k] = static_cast<std::int32_t>(start * 65536.0f + 32768.0f);
      step[k] = 0;
      if (end - first > 1) {
        const float finish = std::clamp(along + g[k].dx * (last - p0.x), 0.0f, 255.0f);
        // Going from 0 to 100 over five pixels gives 100 × 16384 = 1638400, or 25 levels a pixel:
        // 0, 25, 50, 75, 100.
        step[k] = static_cast<std::int32_t>((finish - start) * perPixel);
      }
    }
    for (; pixel != stop; ++pixel) {
      const auto alpha = static_cast<std::uint32_t>(value[3] >> 16);
      if (alpha != 0) {
        const int red = value[0] >> 16, green = value[1] >> 16, blue = value[2] >> 16;
        if (packed) {
          std::uint32_t sourceRedBlue = 0, sourceGreen = 0;
          Premultiplied(red, green, blue, alpha, t, sourceRedBlue, sourceGreen);
          *pixel = PackedBlend(*pixel, sourceRedBlue, sourceGreen, alpha);
        } else {
          *pixel = Blend(*pixel, red, green, blue, static_cast<int>(alpha), t);
        }
      }
      // Stepped for transparent pixels too, or the colours after them would lag behind.
      for (std::size_t k = 0; k < 4; ++k) value[k] += step[k];
    }
  });
}

void FillTriangle(const RasterTarget& t, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float offset) {
  std::array<const SDL_Vertex*, 3> v{&a, &b, &c};
  // Three neighbour swaps sort three vertices: after the second the lowest is last, and the third
  // settles the upper two.
  if (Above(v[1], v[0])) std::swap(v[0], v[1]);
  if (Above(v[2], v[1])) std::swap(v[1], v[2]);
  if (Above(v[1], v[0])) std::swap(v[0], v[1]);
  const SDL_FPoint p0 = v[0]->position, p1 = v[1]->position, p2 = v[2]->position;
  // Twice the signed area. Its sign only tells the winding, and both windings are filled. For (0,
  // 0), (4, 0), (0, 4) it is 16.
  const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  // Written as a negated comparison so that a NaN coordinate is turned away too. It also keeps the
  // divisions by area below from dividing by zero.
  if (!(std::abs(area) > 1e-6f)) return;  // no pixel centre lies strictly inside

  const float leftmost = std::min({p0.x, p1.x, p2.x});
  const float rightmost = std::max({p0.x, p1.x, p2.x});
  // Only the sides are tested here; a triangle above or below the clip ends up with top >= bottom.
  if (rightmost < static_cast<float>(t.clip.x) || leftmost > static_cast<float>(t.clip.x + t.clip.w)) return;
  const int top = FirstSampleAtOrAfter(p0.y, offset, t.clip.y, t.clip.y + t.clip.h);
  const int bottom = FirstSampleAtOrAfter(p2.y, offset, t.clip.y, t.clip.y + t.clip.h);
  if (top >= bottom) return;

  const bool uniform = v[0]->color.r == v[1]->color.r && v[0]->color.g == v[1]->color.g &&
                       v[0]->color.b == v[1]->color.b && v[0]->color.a == v[1]->color.a &&
                       v[0]->color.r == v[2]->color.r && v[0]->color.g == v[2]->color.g &&
                       v[0]->color.b == v[2]->color.b && v[0]->color.a == v[2]->color.a;
  if (uniform && v[0]->color.a == 0) return;
  const Rows rows{p1, Edge(p0, p2), Edge(p0, p1), Edge(p1, p2), top, bottom, t.clip.x, t.clip.x + t.clip.w, offset};
  if (uniform) {
    FillFlat(t, rows, v[0]->color);
    return;
  }
  std::array<Gradient, 4> g;
  const auto c0 = Channels(v[0]->color), c1 = Channels(v[1]->color), c2 = Channels(v[2]->color);
  for (std::size_t k = 0; k < 4; ++k) {
    // Solves the plane through the three vertex values for its change per pixel in x and in y.
    // With the triangle (0, 0), (4, 0), (0, 4) and red 0, 100, 0, dx is 100 × 4 / 16 = 25 and dy
    // is 0. The sign of area cancels out, so winding does not matter.
    g[k] = {c0[k], ((c1[k] - c0[k]) * (p2.y - p0.y) - (c2[k] - c0[k]) * (p1.y - p0.y)) / area,
            ((c2[k] - c0[k]) * (p1.x - p0.x) - (c1[k] - c0[k]) * (p2.x - p0.x)) / area};
  }
  FillShaded(t, rows, g, p0);
}

}  // namespace

bool TargetOf(SDL_Surface* surface, const SDL_Rect& clip, RasterTarget& target) {
  if (surface == nullptr || surface->pixels == nullptr || surface->format->BytesPerPixel != 4) return false;
  const SDL_PixelFormat& f = *surface->format;
  // Each colour must fill a whole byte at its shift; narrower or wider channels are refused.
  if (f.Rmask != (0xFFu << f.Rshift) || f.Gmask != (0xFFu << f.Gshift) || f.Bmask != (0xFFu << f.Bshift)) return false;
  // Rows are stepped in whole 32-bit pixels, so the byte pitch must divide evenly.
  if (surface->pitch % 4 != 0) return false;
  target.pixels = static_cast<std::uint32_t*>(surface->pixels);
  target.pitch = surface->pitch / 4;
  target.rShift = f.Rshift;
  target.gShift = f.Gshift;
  target.bShift = f.Bshift;
  SDL_Rect whole{0, 0, surface->w, surface->h};
  // No overlap still counts as success: the surface is usable, and the empty clip makes the fills
  // return without drawing.
  if (!SDL_IntersectRect(&whole, &clip, &target.clip)) target.clip = {0, 0, 0, 0};
  return true;
}

void FillTriangles(const RasterTarget& target, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                   float sampleOffset) {
  if (target.pixels == nullptr || target.clip.w <= 0 || target.clip.h <= 0) return;
  const auto count = static_cast<int>(vertices.size());
  // A trailing incomplete triple is ignored. Adding to i rather than subtracting from the size
  // keeps an empty list from wrapping round.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // A bad index drops its own triangle only; the rest are still drawn.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    FillTriangle(target, vertices[static_cast<std::size_t>(a)], vertices[static_cast<std::size_t>(b)],
                 vertices[static_cast<std::size_t>(c)], sampleOffset);
  }
}

void FillTrianglesInBands(const RasterTarget& target, std::span<const SDL_Vertex> vertices,
                          std::span<const int> indices, float sampleOffset, RasterBands& bands,
                          std::vector<std::vector<int>>& binned) {
  if (target.pixels == nullptr || target.clip.w <= 0 || target.clip.h <= 0) return;
  const BandSplit split(target, sampleOffset);
  split.Clear(binned);
  const auto count = static_cast<int>(vertices.size());
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    const float ya = vertices[static_cast<std::size_t>(a)].position.y;
    const float yb = vertices[static_cast<std::size_t>(b)].position.y;
    const float yc = vertices[static_cast<std::size_t>(c)].position.y;
    int first = 0, last = 0;
    if (!split.Reach(std::min({ya, yb, yc}), std::max({ya, yb, yc}), first, last)) continue;
    for (int band = first; band <= last; ++band) {
      std::vector<int>& bin = binned[static_cast<std::size_t>(band)];
      // A triangle goes into the bin of every band it reaches. Appending keeps the drawing order
      // within each bin, which matters because blending overlapping triangles depends on order.
      bin.insert(bin.end(), {a, b, c});
    }
  }
  // The bins are complete before any band runs and are only read from here on, so the threads can
  // share them and the vertices.
  split.Run(bands, [&](int band, const RasterTarget& part) {
    FillTriangles(part, vertices, binned[static_cast<std::size_t>(band)], sampleOffset);
  });
}

}  // namespace pd::sdl
