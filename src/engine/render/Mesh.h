#pragma once
// Triangles in output pixels with a colour per vertex, and the soft-edged primitives every
// shape is made of. Edges fade out over a "feather" about a pixel wide instead of stair-stepping.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Math.h"

namespace pd::engine {

struct MeshVertex {
  Vec2 position{};  ///< output pixels
  Color color{};    ///< straight (not premultiplied) alpha
};

/// An indexed triangle list; Clear() keeps the storage for the next frame.
struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::int32_t> indices;  ///< three per triangle, into vertices

  /// Empties the mesh, keeping its storage.
  void Clear();
  /// Appends a vertex and returns its index.
  std::int32_t AddVertex(Vec2 position, Color color);
  /// Appends a triangle of three existing vertices (either winding).
  void AddTriangle(std::int32_t a, std::int32_t b, std::int32_t c);
};

/// Appends soft-edged primitives to a mesh, reusing its scratch space between calls.
class MeshBuilder {
 public:
  /// Appends to that mesh, which must outlive the builder.
  explicit MeshBuilder(Mesh& mesh) : mesh_(mesh) {}

  /// Fills a closed outline (pixels) that every point of it can see from fanCenter.
  /// The edge fades over feather pixels, reaching at most maxInset pixels inside.
  void Fill(std::span<const Vec2> outline, Vec2 fanCenter, Color color, float feather, float maxInset);
  /// A band along a path between two offsets from it (pixels, negative inside the enclosed side),
  /// fading over feather pixels on both rims. An open path keeps its ends square.
  void Band(std::span<const Vec2> path, bool closed, float inner, float outer, Color color, float feather);
  /// An axis-aligned rectangle (pixels), one colour along its top edge and one along its bottom.
  void Quad(Vec2 topLeft, Vec2 bottomRight, Color top, Color bottom);

 private:
  void ComputeMiters(std::span<const Vec2> path, bool closed);

  Mesh& mesh_;
  std::vector<Vec2> miters_;  // outward offset per path point, one pixel along each edge normal
};

}  // namespace pd::engine
