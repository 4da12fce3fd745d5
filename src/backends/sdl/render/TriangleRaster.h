#pragma once
// Blended, colour-interpolated triangles straight into 32-bit pixels: the window's software
// path draws the frame's mesh with it. SDL's own software geometry fills every blended
// triangle through a temporary surface the size of its bounding box, which costs a frame of
// a few thousand triangles more than the rest of the frame together.
#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

namespace pd::sdl {

/// 32-bit pixels to draw into (the alpha byte, if any, is left as it is).
struct RasterTarget {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;  ///< pixels per row
  int rShift = 16, gShift = 8, bShift = 0;
  SDL_Rect clip{};  ///< pixels outside it are not touched
};

/// The target over an SDL surface of 32 bits a pixel with 8-bit red, green and blue; false
/// for any other surface.
bool TargetOf(SDL_Surface* surface, const SDL_Rect& clip, RasterTarget& target);

/// Draws the indexed triangles blended over the target (colour × alpha + under × (1 − alpha)),
/// colours interpolated across each. A pixel belongs to a triangle when its centre, moved by
/// `sampleOffset`, lies inside it; a centre on an edge belongs to one side only, so triangles
/// sharing an edge never blend twice along it.
void FillTriangles(const RasterTarget& target, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                   float sampleOffset = 0.5f);

class RasterBands;

/// FillTriangles by the bands' threads, with the same pixels: the triangles are sorted into
/// bands of rows by the rows they reach (`binned` keeps each band's, between calls), and each
/// band is filled, its triangles in their order, by whichever thread is free next.
void FillTrianglesInBands(const RasterTarget& target, std::span<const SDL_Vertex> vertices,
                          std::span<const int> indices, float sampleOffset, RasterBands& bands,
                          std::vector<std::vector<int>>& binned);

}  // namespace pd::sdl
