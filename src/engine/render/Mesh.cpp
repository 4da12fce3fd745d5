/*
 * Turns outlines and paths into triangles whose edges look soft because vertex alpha falls to 0
 * across the feather. Fill and Band first call ComputeMiters, which leaves one offset vector per
 * path point in miters_, then place vertices along those vectors and join them. Each such call
 * overwrites miters_, while the mesh keeps growing until Mesh::Clear. Indices count from the start
 * of the mesh, so both methods note where their own vertices begin.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace pd::engine {
namespace {

// Sharp tips (stars, spikes) would push a mitred offset far out; this caps it at 3 pixels per pixel.
constexpr float kMaxMiter = 3.0f;

// The sign tells which way the path winds. An open path is measured as if its ends were joined, so
// an arc also gets a definite outer side.
float SignedArea(std::span<const Vec2> path) {
  float twice = 0.0f;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const Vec2 a = path[i];
    const Vec2 b = path[(i + 1) % path.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

void Mesh::Clear() {
  vertices.clear();
  indices.clear();
}

std::int32_t Mesh::AddVertex(Vec2 position, Color color) {
  vertices.push_back({position, color});
  return static_cast<std::int32_t>(vertices.size() - 1);
}

void Mesh::AddTriangle(std::int32_t a, std::int32_t b, std::int32_t c) { indices.insert(indices.end(), {a, b, c}); }

void MeshBuilder::ComputeMiters(std::span<const Vec2> path, bool closed) {
  const std::size_t n = path.size();
  // With a positive shoelace area the outward normal of edge e is (e.y, -e.x), on either axis convention.
  const float side = SignedArea(path) >= 0.0f ? 1.0f : -1.0f;
  const auto edgeNormal = [&](std::size_t from) -> Vec2 {
    for (std::size_t step = 0; step < n; ++step) {  // skip repeated points
      const std::size_t i = (from + step) % n;
      const Vec2 e = path[(i + 1) % n] - path[i];
      const float length = e.Length();
      if (length > 1e-6f) return Vec2{e.y, -e.x} * (side / length);
    }
    return {};
  };
  miters_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const bool first = i == 0 && !closed;
    const bool last = i + 1 == n && !closed;
    // A point lies between the edges before and after it; the ends of an open path have just one.
    // The index n - 2 needs two points or more, which Band checks.
    const Vec2 before = first ? edgeNormal(0) : edgeNormal((i + n - 1) % n);
    const Vec2 after = last ? edgeNormal(n - 2) : edgeNormal(i);
    const Vec2 sum = before + after;
    const float length = sum.Length();
    // Where the path doubles back on itself the two normals cancel out, so one of them is used
    // alone.
    if (length < 1e-4f) {
      miters_[i] = after;
      continue;
    }
    const Vec2 direction = sum / length;
    // Dividing by the cosine of half the turn keeps the offset edge parallel to the path. At a
    // right angle with normals (1, 0) and (0, 1), the cosine is about 0.707 and the miter is (1,
    // 1).
    const float cosine = std::max(Dot(direction, after), 1.0f / kMaxMiter);
    miters_[i] = direction / cosine;
  }
}

void MeshBuilder::Fill(std::span<const Vec2> outline, Vec2 fanCenter, Color color, float feather, float maxInset) {
  const std::size_t n = outline.size();
  if (n < 3 || color.a <= 0.0f) return;
  ComputeMiters(outline, true);
  const float inset = std::clamp(feather * 0.5f, 0.0f, std::max(maxInset, 0.0f));
  const float outset = feather * 0.5f;
  const Color clear = color.WithAlpha(0.0f);
  // The fan needs a centre that sees the whole outline. After it, each point adds two vertices:
  // solid at even offsets from base, clear at odd ones.
  const std::int32_t center = mesh_.AddVertex(fanCenter, color);
  const std::int32_t base = static_cast<std::int32_t>(mesh_.vertices.size());
  for (std::size_t i = 0; i < n; ++i) {
    mesh_.AddVertex(outline[i] - miters_[i] * inset, color);
    mesh_.AddVertex(outline[i] + miters_[i] * outset, clear);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t inner = base + static_cast<std::int32_t>(2 * i);
    const std::int32_t nextInner = base + static_cast<std::int32_t>(2 * ((i + 1) % n));
    mesh_.AddTriangle(center, inner, nextInner);
    mesh_.AddTriangle(inner, inner + 1, nextInner + 1);
    mesh_.AddTriangle(inner, nextInner + 1, nextInner);
  }
}

void MeshBuilder::Band(std::span<const Vec2> path, bool closed, float inner, float outer, Color color, float feather) {
  const std::size_t n = path.size();
  const float width = outer - inner;
  if (n < 2 || width <= 0.0f || color.a <= 0.0f) return;
  ComputeMiters(path, closed);
  const float half = feather * 0.5f;
  // A band thinner than the feather keeps its coverage by fading instead of growing.
  const bool thin = width < feather;
  const float middle = (inner + outer) * 0.5f;
  // For a band from -10 to 0 with a feather of 2, the offsets are -11, -9, -1 and 1, so each fade
  // is centred on its nominal edge.
  const float offsets[4] = {inner - half, thin ? middle : inner + half, thin ? middle : outer - half, outer + half};
  const Color solid = thin ? color.WithAlpha(color.a * width / feather) : color;
  const Color rim[4] = {solid.WithAlpha(0.0f), solid, solid, solid.WithAlpha(0.0f)};
  const std::int32_t base = static_cast<std::int32_t>(mesh_.vertices.size());
  for (std::size_t i = 0; i < n; ++i) {
    for (int k = 0; k < 4; ++k) mesh_.AddVertex(path[i] + miters_[i] * offsets[k], rim[k]);
  }
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const std::int32_t a = base + static_cast<std::int32_t>(4 * i);
    const std::int32_t b = base + static_cast<std::int32_t>(4 * ((i + 1) % n));
    // Four vertices across make three strips: fade in, solid, fade out. In a thin band the solid
    // strip has no area.
    for (std::int32_t k = 0; k < 3; ++k) {
      mesh_.AddTriangle(a + k, a + k + 1, b + k + 1);
      mesh_.AddTriangle(a + k, b + k + 1, b + k);
    }
  }
}

void MeshBuilder::Quad(Vec2 topLeft, Vec2 bottomRight, Color top, Color bottom) {
  const std::int32_t a = mesh_.AddVertex(topLeft, top);
  const std::int32_t b = mesh_.AddVertex({bottomRight.x, topLeft.y}, top);
  const std::int32_t c = mesh_.AddVertex(bottomRight, bottom);
  const std::int32_t d = mesh_.AddVertex({topLeft.x, bottomRight.y}, bottom);
  mesh_.AddTriangle(a, b, c);
  mesh_.AddTriangle(a, c, d);
}

}  // namespace pd::engine
