#pragma once
// Round particles straight into 32-bit pixels: the software window fills each as one disc
// (a solid middle and a soft rim) rather than the dozens of triangles a circle is made of.
#include <SDL.h>

#include <span>
#include <vector>

#include "backends/sdl/render/TriangleRaster.h"

namespace pd::sdl {

/// A disc in target pixels: `color` out to `inner` from the centre, fading linearly to
/// nothing at `outer`.
struct RasterDisc {
  SDL_FPoint center{};
  float inner = 0.0f;
  float outer = 0.0f;
  SDL_Color color{};
};

/// Draws the discs blended over the target in their order. A pixel is covered by how far its
/// centre, moved by `sampleOffset`, lies from the disc's centre.
void FillDiscs(const RasterTarget& target, std::span<const RasterDisc> discs, float sampleOffset = 0.5f);

class RasterBands;

/// FillDiscs by the bands' threads, with the same pixels (`binned` keeps each band's discs).
void FillDiscsInBands(const RasterTarget& target, std::span<const RasterDisc> discs, float sampleOffset,
                      RasterBands& bands, std::vector<std::vector<int>>& binned);

}  // namespace pd::sdl
