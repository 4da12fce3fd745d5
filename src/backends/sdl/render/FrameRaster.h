#pragma once
// A whole frame's triangles, round particles and text filled straight into the window's
// pixels in one pass: the software window's draw call. Each band of rows takes every item
// that reaches it in the frame's order, so the picture is the same as filling them one
// after another, and the band threads wake once a frame rather than once a range.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "backends/sdl/render/DiscRaster.h"
#include "backends/sdl/render/SdlText.h"
#include "backends/sdl/render/TriangleRaster.h"

namespace pd::sdl {

class RasterBands;

/// What a frame's pass fills, in order: ranges of triangles and discs, and text stamps.
struct RasterFrame {
  enum class Kind : std::uint8_t { Triangles, Discs, Stamps };
  struct Item {
    Kind kind = Kind::Triangles;
    std::size_t first = 0;  ///< into indices (a multiple of three), discs or stamps
    std::size_t count = 0;  ///< indices, discs or stamps
  };
  std::span<const SDL_Vertex> vertices;
  std::span<const int> indices;
  std::span<const RasterDisc> discs;
  std::span<const SdlText::Stamp> stamps;
  std::vector<Item> items;
};

/// One stamp's coverage times its colour's alpha, blended over the target (scaled stamps
/// sample their coverage bilinearly at each pixel's centre).
void FillStamp(const RasterTarget& target, const SdlText::Stamp& stamp);

/// Fills the frame's items in order, by the bands' threads (`binned` keeps each band's list
/// between frames). Triangles and discs take their samples at `sampleOffset`.
void FillFrame(const RasterTarget& target, const RasterFrame& frame, float sampleOffset, RasterBands& bands,
               std::vector<std::vector<RasterFrame::Item>>& binned);

}  // namespace pd::sdl
