#pragma once
// A procedural shape drawn at its object: position, rotation and world scale come from the
// transform. The game reads and writes `color` all the time (paint, dots, markers).
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rendering.h"
#include "platform/UiCanvas.h"

namespace pd {

class SpriteRenderer : public Registered<SpriteRenderer, Component> {
 public:
  static constexpr const char* kTypeName = "SpriteRenderer";

  SpriteShape shape = SpriteShape::Circle;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};              ///< fill; alpha 0 draws only the outline
  Vec2 size{1.0f, 1.0f};                            ///< full width and height (local units, times the world scale)
  int sortingOrder = 0;                             ///< higher draws later (on top); shared with trails
  Color outlineColor{0.19f, 0.20f, 0.27f, 1.0f};    ///< soft ink
  float outlineWidth = 0.0f;                        ///< local units inside the edge (times the smaller world scale); 0: none
  float roundness = 0.0f;                           ///< RoundedBox: corner over the smaller half-size, 0..1 (0: the default)
  float thickness = 0.0f;                           ///< Ring: band over the smaller half-size, 0..1 (0: the default)
  int points = 0;                                   ///< Star, Spikes: number of tips (0: the default)
  float innerRatio = 0.0f;                          ///< Star, Spikes: inner over outer radius, 0..1 (0: the default)
  /// A sprite that belongs with the HUD (the paint tube) is drawn moved with that edge or
  /// corner of the screen, as an anchored UI element is; its world position stays, and so
  /// do the painting and every hit. Edges and corners only; Center draws it where it is.
  UiAnchor screenAnchor = UiAnchor::Center;

  static void Describe(Fields<SpriteRenderer>& f) {
    f.Field("shape", &SpriteRenderer::shape)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("roundness", &SpriteRenderer::roundness)
        .Field("screenAnchor", &SpriteRenderer::screenAnchor);
    DescribeShapeLook(f);
  }
};

}  // namespace pd
