/*
 * Appends the backdrop's coloured geometry to a mesh. AddBackdrop picks the shape: one quad for
 * the flat and gradient styles, or a centre vertex with rings of triangles around it for the
 * vignette. ShadeColor supplies the far end of both shaded styles, and VignetteWeight spreads it
 * over the rings.
 */
#include "engine/render/Backdrop.h"

#include <cmath>
#include <numbers>

namespace pd::engine {
namespace {

// A multiple of 8 puts outer vertices at 45 degrees, exactly on the viewport's corners; with other
// counts an edge could cut a corner off.
constexpr int kVignetteSegments = 48;
constexpr int kVignetteRings = 6;

// Ease so the middle stays clear and the shade gathers in the corners.
float VignetteWeight(float ring) {
  // The weight is 0 up to a quarter of the way out and 1 at the rim; halfway, t is 1/3 and the
  // weight about 0.26.
  const float t = Clamp01((ring - 0.25f) / 0.75f);
  return t * t * (3.0f - 2.0f * t);
}

Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

void AddVignette(Mesh& mesh, const Viewport& viewport, Color inner, Color outer) {
  const Vec2 middle = viewport.Origin() + viewport.Size() * 0.5f;
  // An ellipse through the corners: the frame's half-size scaled by √2.
  const Vec2 radii = viewport.Size() * (0.5f * std::numbers::sqrt2_v<float>);
  const std::int32_t center = mesh.AddVertex(middle, inner);
  // Read after the centre is added and before the rings, so that it is the index of ring 1's first
  // vertex.
  const std::int32_t base = static_cast<std::int32_t>(mesh.vertices.size());
  for (int ring = 1; ring <= kVignetteRings; ++ring) {
    const float reach = static_cast<float>(ring) / kVignetteRings;
    const Color color = Mix(inner, outer, VignetteWeight(reach));
    for (int s = 0; s < kVignetteSegments; ++s) {
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kVignetteSegments;
      mesh.AddVertex({middle.x + radii.x * reach * std::cos(angle), middle.y + radii.y * reach * std::sin(angle)},
                     color);
    }
  }
  // The modulo closes each ring: at(1, 48) is at(1, 0).
  const auto at = [&](int ring, int s) { return base + (ring - 1) * kVignetteSegments + (s % kVignetteSegments); };
  for (int s = 0; s < kVignetteSegments; ++s) {
    mesh.AddTriangle(center, at(1, s), at(1, s + 1));
    for (int ring = 1; ring < kVignetteRings; ++ring) {
      mesh.AddTriangle(at(ring, s), at(ring + 1, s), at(ring + 1, s + 1));
      mesh.AddTriangle(at(ring, s), at(ring + 1, s + 1), at(ring, s + 1));
    }
  }
}

}  // namespace

Color ShadeColor(Color color, float amount) {
  // Blue gives way least, so the shade leans cool instead of turning a muddy grey.
  const float t = Clamp01(amount);
  // At amount 1 red and green reach 0 while blue keeps 40 percent; alpha is untouched.
  return {color.r * (1.0f - t), color.g * (1.0f - t), color.b * (1.0f - 0.6f * t), color.a};
}

void AddBackdrop(Mesh& mesh, const Viewport& viewport, Color color, BackgroundStyle style, float shade) {
  const Vec2 topLeft = viewport.Origin();
  const Vec2 bottomRight = topLeft + viewport.Size();
  MeshBuilder builder(mesh);
  switch (style) {
    case BackgroundStyle::Flat:
      builder.Quad(topLeft, bottomRight, color, color);
      return;
    case BackgroundStyle::Gradient:
      builder.Quad(topLeft, bottomRight, color, ShadeColor(color, shade));
      return;
    case BackgroundStyle::Vignette:
      AddVignette(mesh, viewport, color, ShadeColor(color, shade));
      return;
  }
}

}  // namespace pd::engine
