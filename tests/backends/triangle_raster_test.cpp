// The software window's own triangle filling: coverage by pixel centres, shared edges blended
// once, colours interpolated, the clip kept.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "backends/sdl/render/DiscRaster.h"
#include "backends/sdl/render/FrameRaster.h"
#include "backends/sdl/render/RasterBands.h"
#include "backends/sdl/render/TriangleRaster.h"

namespace pd::sdl {
namespace {

constexpr int kSize = 16;
constexpr std::uint32_t kBlack = 0xFF000000u;

struct Canvas {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kSize * kSize, kBlack);
  RasterTarget Target(SDL_Rect clip = {0, 0, kSize, kSize}) {
    RasterTarget target;
    target.pixels = pixels.data();
    target.pitch = kSize;
    target.clip = clip;
    return target;
  }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kSize + x)]; }
  int Red(int x, int y) const { return static_cast<int>((At(x, y) >> 16) & 0xFFu); }
  int Blue(int x, int y) const { return static_cast<int>(At(x, y) & 0xFFu); }
};

SDL_Vertex Vertex(float x, float y, SDL_Color color) { return {{x, y}, color, {0.0f, 0.0f}}; }

// Numbers below a bound from a fixed seed: the same random shapes on every run.
class Repeatable {
 public:
  explicit Repeatable(std::uint32_t seed) : seed_(seed) {}
  int Below(int bound) {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<int>((seed_ >> 8) % static_cast<std::uint32_t>(bound));
  }
  SDL_Color Colour() {
    return {static_cast<Uint8>(Below(256)), static_cast<Uint8>(Below(256)), static_cast<Uint8>(Below(256)),
            static_cast<Uint8>(Below(256))};
  }

 private:
  std::uint32_t seed_;
};

// The wide picture the banded fills are compared on: one colour, its clip inset from the edges.
constexpr int kWide = 160, kHigh = 120;
constexpr std::uint32_t kGround = 0xFF102030u;
std::vector<std::uint32_t> Ground() { return std::vector<std::uint32_t>(kWide * kHigh, kGround); }
RasterTarget InsetTarget(std::vector<std::uint32_t>& pixels) {
  RasterTarget target;
  target.pixels = pixels.data();
  target.pitch = kWide;
  target.clip = {3, 2, kWide - 6, kHigh - 4};
  return target;
}
// What `fill` (given the inset target) leaves on a fresh ground picture.
template <typename Fill>
std::vector<std::uint32_t> Filled(const Fill& fill) {
  std::vector<std::uint32_t> pixels = Ground();
  fill(InsetTarget(pixels));
  return pixels;
}

// A square from (x0, y0) to (x1, y1) as two triangles sharing its diagonal.
std::vector<SDL_Vertex> Square(float x0, float y0, float x1, float y1, SDL_Color left, SDL_Color right) {
  return {Vertex(x0, y0, left), Vertex(x1, y0, right), Vertex(x1, y1, right), Vertex(x0, y1, left)};
}
const std::vector<int> kSquare{0, 1, 2, 0, 2, 3};

TEST(TriangleRaster, TranslucentSquareCoversEachCentreOnceAcrossItsSharedDiagonal) {
  Canvas canvas;
  // Half-transparent red over black: 128 on every covered pixel, whichever triangle it fell in;
  // a pixel blended twice would be 192.
  FillTriangles(canvas.Target(), Square(2.0f, 3.0f, 12.0f, 11.0f, {255, 0, 0, 128}, {255, 0, 0, 128}), kSquare);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool inside = x >= 2 && x < 12 && y >= 3 && y < 11;
      EXPECT_EQ(canvas.Red(x, y), inside ? 128 : 0) << "pixel " << x << "," << y;
      EXPECT_EQ(canvas.At(x, y) >> 24, 0xFFu) << "the alpha byte stays";
    }
  }
}

TEST(TriangleRaster, FanAroundACentreLeavesNoSeams) {
  Canvas canvas;
  // Eight triangles round one centre, each edge shared by two: one blend everywhere inside.
  std::vector<SDL_Vertex> vertices{Vertex(8.0f, 8.0f, {0, 0, 255, 100})};
  const float ring[8][2] = {{8, 1}, {13, 3}, {15, 8}, {13, 13}, {8, 15}, {3, 13}, {1, 8}, {3, 3}};
  for (const auto& p : ring) vertices.push_back(Vertex(p[0] + 0.3f, p[1] + 0.2f, {0, 0, 255, 100}));
  std::vector<int> indices;
  for (int k = 0; k < 8; ++k) indices.insert(indices.end(), {0, 1 + k, 1 + (k + 1) % 8});
  FillTriangles(canvas.Target(), vertices, indices);
  int covered = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const int blue = canvas.Blue(x, y);
      EXPECT_TRUE(blue == 0 || blue == 100) << "pixel " << x << "," << y << " blended " << blue;
      covered += blue == 100;
    }
  }
  EXPECT_GT(covered, 100);
}

TEST(TriangleRaster, ColoursAreInterpolatedAndTheClipIsKept) {
  Canvas canvas;
  // Opaque, red at the left edge to blue at the right, drawn only into the clip's columns 4..9.
  FillTriangles(canvas.Target({4, 0, 6, kSize}), Square(0.0f, 0.0f, 16.0f, 16.0f, {255, 0, 0, 255}, {0, 0, 255, 255}),
                kSquare);
  for (int x = 0; x < kSize; ++x) {
    const bool clipped = x < 4 || x >= 10;
    const float t = (static_cast<float>(x) + 0.5f) / 16.0f;  // the centre's place across the square
    EXPECT_EQ(canvas.Red(x, 7), clipped ? 0 : static_cast<int>(255.0f * (1.0f - t) + 0.5f)) << "column " << x;
    EXPECT_NEAR(canvas.Blue(x, 7), clipped ? 0 : 255.0f * t, 1.0f) << "column " << x;
  }
}

TEST(TriangleRaster, SampleOffsetMovesCoverageAndBadIndicesAreSkipped) {
  Canvas canvas;
  // Vertices half a pixel right and down (the software bias) with the samples moved alike
  // cover the same pixels as unbiased ones.
  const std::vector<SDL_Vertex> biased = Square(2.5f, 2.5f, 6.5f, 6.5f, {0, 0, 255, 255}, {0, 0, 255, 255});
  FillTriangles(canvas.Target(), biased, std::vector<int>{0, 1, 2, 0, 2, 3, 0, 2, 99, -1, 0, 1}, 1.0f);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      EXPECT_EQ(canvas.Blue(x, y), x >= 2 && x < 6 && y >= 2 && y < 6 ? 255 : 0) << "pixel " << x << "," << y;
    }
  }
}

// One channel of `source` at `alpha` over `under`, rounded as the fill rounds.
int Mixed(int source, int under, int alpha) {
  const int x = source * alpha + under * (255 - alpha) + 128;
  return (x + (x >> 8)) >> 8;
}

TEST(TriangleRaster, TranslucentSpansBlendEveryPixelByTheSameRule) {
  // One-colour spans are blended several pixels at a time: every pixel of rows of each length
  // over varied backgrounds must come out as the per-pixel rule gives, the alpha byte kept.
  const SDL_Color colours[] = {{255, 0, 0, 128}, {12, 200, 99, 1}, {250, 251, 252, 254}, {0, 0, 0, 77}};
  for (const SDL_Color colour : colours) {
    Canvas canvas;
    for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
      const auto v = static_cast<std::uint32_t>(i * 2654435761u);
      canvas.pixels[i] = (v & 0x7FFFFFFFu) | 0x01000000u;
    }
    const std::vector<std::uint32_t> under = canvas.pixels;
    // Row y is y + 1 pixels long: spans of 1 to 16 pixels, any remainder after whole fours.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (int y = 0; y < kSize; ++y) {
      const auto base = static_cast<int>(vertices.size());
      const auto row =
          Square(0.0f, static_cast<float>(y), static_cast<float>(y + 1), static_cast<float>(y + 1), colour, colour);
      vertices.insert(vertices.end(), row.begin(), row.end());
      for (const int k : kSquare) indices.push_back(base + k);
    }
    FillTriangles(canvas.Target(), vertices, indices);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const std::uint32_t was = under[static_cast<std::size_t>(y * kSize + x)];
        std::uint32_t expected = was;
        if (x <= y) {
          const auto channel = [&](int shift, int source) {
            return static_cast<std::uint32_t>(Mixed(source, static_cast<int>((was >> shift) & 0xFFu), colour.a))
                   << shift;
          };
          expected = (was & 0xFF000000u) | channel(16, colour.r) | channel(8, colour.g) | channel(0, colour.b);
        }
        ASSERT_EQ(canvas.At(x, y), expected) << "pixel " << x << "," << y << " alpha " << int{colour.a};
      }
    }
  }
}

TEST(TriangleRaster, TargetOfTakes32BitSurfacesOnly) {
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* narrow = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565);
  ASSERT_NE(rgb, nullptr);
  ASSERT_NE(narrow, nullptr);
  RasterTarget target;
  EXPECT_TRUE(TargetOf(rgb, {4, 4, 100, 100}, target));
  EXPECT_EQ(target.clip.x, 4);
  EXPECT_EQ(target.clip.w, 4) << "the clip is cut to the surface";
  EXPECT_EQ(target.rShift, 16);
  EXPECT_FALSE(TargetOf(narrow, {0, 0, 8, 8}, target));
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(narrow);
}

}  // namespace
}  // namespace pd::sdl

namespace pd::sdl {
namespace {

TEST(TriangleRaster, BandsOfThreadsFillTheSamePixelsAsOne) {
  // Overlapping translucent triangles in a fixed order: any pixel filled out of order or
  // twice would differ.
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  Repeatable random(12345);
  for (int t = 0; t < 600; ++t) {
    for (int k = 0; k < 3; ++k) {
      indices.push_back(static_cast<int>(vertices.size()));
      vertices.push_back({{static_cast<float>(random.Below(kWide + 40) - 20) + 0.3f,
                           static_cast<float>(random.Below(kHigh + 40) - 20) + 0.7f},
                          random.Colour(),
                          {0.0f, 0.0f}});
    }
  }
  RasterBands bands(3);
  std::vector<std::vector<int>> binned;
  EXPECT_EQ(Filled([&](const RasterTarget& t) { FillTrianglesInBands(t, vertices, indices, 1.0f, bands, binned); }),
            Filled([&](const RasterTarget& t) { FillTriangles(t, vertices, indices, 1.0f); }));
}

TEST(DiscRaster, SolidInsideSoftRimNothingBeyondAndTheAreaOfItsCircle) {
  constexpr int kSide = 40;
  std::vector<std::uint32_t> pixels(kSide * kSide, kBlack);
  RasterTarget target;
  target.pixels = pixels.data();
  target.pitch = kSide;
  target.clip = {0, 0, kSide, kSide};
  // Radius 10 with a 2-pixel rim, centred on a pixel corner.
  const RasterDisc disc{{20.0f, 20.0f}, 9.0f, 11.0f, {0, 0, 255, 255}};
  FillDiscs(target, std::span(&disc, 1));
  double covered = 0.0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * kSide + x)];
      const int blue = static_cast<int>(pixel & 0xFFu);
      const double distance = std::hypot(x + 0.5 - 20.0, y + 0.5 - 20.0);
      if (distance <= 9.0) {
        EXPECT_EQ(blue, 255) << "pixel " << x << "," << y;
      }
      if (distance >= 11.0) {
        EXPECT_EQ(blue, 0) << "pixel " << x << "," << y;
      }
      if (distance > 9.2 && distance < 10.8) {
        EXPECT_TRUE(blue > 0 && blue < 255) << "pixel " << x << "," << y;
      }
      EXPECT_EQ(pixel >> 24, 0xFFu) << "the alpha byte stays";
      covered += blue / 255.0;
    }
  }
  EXPECT_NEAR(covered, 3.14159265 * 100.0, 3.0);
}

TEST(DiscRaster, BandsOfThreadsFillTheSamePixelsAsOneAndTheClipIsKept) {
  std::vector<RasterDisc> discs;
  Repeatable random(777);
  for (int d = 0; d < 400; ++d) {
    const float outer = 0.5f + static_cast<float>(random.Below(300)) / 10.0f;
    const SDL_FPoint centre{static_cast<float>(random.Below(kWide + 40) - 20) + 0.3f,
                            static_cast<float>(random.Below(kHigh + 40) - 20)};
    const float inner = outer * static_cast<float>(random.Below(100)) / 100.0f;
    discs.push_back({centre, inner, outer, random.Colour()});
  }
  RasterBands bands(3);
  std::vector<std::vector<int>> binned;
  const std::vector<std::uint32_t> one = Filled([&](const RasterTarget& t) { FillDiscs(t, discs, 1.0f); });
  EXPECT_EQ(Filled([&](const RasterTarget& t) { FillDiscsInBands(t, discs, 1.0f, bands, binned); }), one);
  for (int x = 0; x < kWide; ++x) EXPECT_EQ(one[static_cast<std::size_t>(x)], kGround) << "row 0 is clipped";
}

}  // namespace
}  // namespace pd::sdl

namespace pd::sdl {
namespace {

TEST(FrameRaster, StampsBlendTheirCoverageTimesTheirAlphaAndScaleSmoothly) {
  Canvas canvas;
  const std::uint8_t coverage[] = {0, 128, 255, 64};  // 2×2
  FillStamp(canvas.Target(), {coverage, 2, 2, 3.0f, 4.0f, 1.0f, {255, 0, 0, 255}});
  EXPECT_EQ(canvas.Red(3, 4), 0);
  EXPECT_EQ(canvas.Red(4, 4), 128);
  EXPECT_EQ(canvas.Red(3, 5), 255);
  EXPECT_EQ(canvas.Red(4, 5), 64);
  EXPECT_EQ(canvas.Red(5, 5), 0) << "nothing beyond the stamp";
  EXPECT_EQ(canvas.At(4, 4) >> 24, 0xFFu) << "the alpha byte stays";

  Canvas half;
  FillStamp(half.Target(), {coverage, 2, 2, 3.0f, 4.0f, 1.0f, {0, 0, 255, 128}});
  EXPECT_EQ(half.Blue(3, 5), 128) << "full coverage at half alpha";
  EXPECT_EQ(half.Blue(4, 4), 64);

  // Twice the size: a solid stamp stays solid to its edges, a step between two texels is smoothed.
  Canvas scaled;
  const std::uint8_t step[] = {0, 255};  // 2×1
  FillStamp(scaled.Target({0, 0, kSize, 2}), {step, 2, 1, 2.0f, 1.0f, 2.0f, {255, 0, 0, 255}});
  const int row[] = {scaled.Red(2, 1), scaled.Red(3, 1), scaled.Red(4, 1), scaled.Red(5, 1)};
  EXPECT_EQ(row[0], 0);
  EXPECT_GT(row[1], 0);
  EXPECT_LT(row[1], row[2]);
  EXPECT_LT(row[2], 255);
  EXPECT_EQ(row[3], 255);
  EXPECT_EQ(scaled.Red(3, 2), 0) << "the clip is kept";
}

// A scaled stamp off the pixel grid samples its coverage bilinearly in both directions at
// each pixel's centre, its edge texels held beyond it, and leaves blank texels' pixels alone.
TEST(FrameRaster, ScaledStampsSampleBothWaysAtEachPixelCentre) {
  constexpr int texelsWide = 3, texelsHigh = 3;
  const std::uint8_t coverage[texelsWide * texelsHigh] = {0, 0, 40, 0, 200, 90, 255, 10, 0};
  const float x0 = 2.3f, y0 = 1.6f, scale = 1.7f;
  Canvas canvas;
  FillStamp(canvas.Target(), {coverage, texelsWide, texelsHigh, x0, y0, scale, {255, 0, 0, 255}});
  const auto texel = [&](int x, int y) {
    return static_cast<double>(
        coverage[std::clamp(y, 0, texelsHigh - 1) * texelsWide + std::clamp(x, 0, texelsWide - 1)]);
  };
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double u = (x + 0.5 - x0) / scale - 0.5, v = (y + 0.5 - y0) / scale - 0.5;
      const bool inside = x + 1 > x0 && x < x0 + texelsWide * scale && y + 1 > y0 && y < y0 + texelsHigh * scale;
      const int left = static_cast<int>(std::floor(u)), up = static_cast<int>(std::floor(v));
      const double tx = u - left, ty = v - up;
      const double above = texel(left, up) + (texel(left + 1, up) - texel(left, up)) * tx;
      const double below = texel(left, up + 1) + (texel(left + 1, up + 1) - texel(left, up + 1)) * tx;
      const int expected = inside ? static_cast<int>(above + (below - above) * ty + 0.5) : 0;
      EXPECT_NEAR(canvas.Red(x, y), expected, 1) << "at " << x << "," << y;
    }
  }
}

TEST(FrameRaster, OnePassByBandsFillsWhatTheItemsFillOneAfterAnother) {
  // Triangles, discs and stamps interleaved, overlapping and translucent: any item filled out
  // of its order, twice or not at all in some band would change pixels.
  Repeatable random(4242);
  const auto next = [&random](int below) { return random.Below(below); };
  const auto colour = [&random] { return random.Colour(); };
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<RasterDisc> discs;
  std::vector<SdlText::Stamp> stamps;
  std::vector<std::uint8_t> coverage(30 * 20);
  for (std::uint8_t& c : coverage) c = static_cast<std::uint8_t>(next(256));
  RasterFrame frame;
  for (int round = 0; round < 12; ++round) {
    const std::size_t firstIndex = indices.size();
    for (int t = 0; t < 40; ++t) {
      for (int k = 0; k < 3; ++k) {
        indices.push_back(static_cast<int>(vertices.size()));
        vertices.push_back(
            {{static_cast<float>(next(kWide + 40) - 20) + 0.3f, static_cast<float>(next(kHigh + 40) - 20) + 0.7f},
             colour(),
             {0.0f, 0.0f}});
      }
    }
    frame.items.push_back({RasterFrame::Kind::Triangles, firstIndex, indices.size() - firstIndex});
    const std::size_t firstDisc = discs.size();
    for (int d = 0; d < 10; ++d) {
      const float outer = 1.0f + static_cast<float>(next(200)) / 10.0f;
      discs.push_back(
          {{static_cast<float>(next(kWide)), static_cast<float>(next(kHigh))}, outer * 0.8f, outer, colour()});
    }
    frame.items.push_back({RasterFrame::Kind::Discs, firstDisc, discs.size() - firstDisc});
    stamps.push_back({coverage.data(), 30, 20, static_cast<float>(next(kWide) - 15),
                      static_cast<float>(next(kHigh) - 10), round % 3 == 0 ? 1.7f : 1.0f, colour()});
    frame.items.push_back({RasterFrame::Kind::Stamps, stamps.size() - 1, 1});
  }
  frame.vertices = vertices;
  frame.indices = indices;
  frame.discs = discs;
  frame.stamps = stamps;

  std::vector<std::uint32_t> oneByOne = Ground();
  const RasterTarget single = InsetTarget(oneByOne);
  for (const RasterFrame::Item& item : frame.items) {
    if (item.kind == RasterFrame::Kind::Triangles)
      FillTriangles(single, vertices, std::span<const int>(indices).subspan(item.first, item.count), 1.0f);
    if (item.kind == RasterFrame::Kind::Discs)
      FillDiscs(single, std::span<const RasterDisc>(discs).subspan(item.first, item.count), 1.0f);
    if (item.kind == RasterFrame::Kind::Stamps) FillStamp(single, stamps[item.first]);
  }
  std::vector<std::uint32_t> banded = Ground();
  RasterBands bands(3);
  std::vector<std::vector<RasterFrame::Item>> binned;
  FillFrame(InsetTarget(banded), frame, 1.0f, bands, binned);
  EXPECT_EQ(banded, oneByOne);
}

}  // namespace
}  // namespace pd::sdl
