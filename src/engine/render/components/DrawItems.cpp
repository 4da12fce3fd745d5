/*
 * Copies the state of cameras, sprites, texts and particle effects into the plain values a
 * DrawList holds, translating the platform's enums on the way. A sprite is returned for the caller
 * to place, while texts and particle runs are appended and camera settings overwrite the list's
 * own. These functions touch separate fields, so they can run in whatever order suits the caller.
 */
#include "engine/render/components/DrawItems.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Palette.h"
#include "engine/render/components/RenderAccess.h"
#include "platform/SceneObject.h"

namespace pd::engine {

SpriteShape ToDrawShape(pd::SpriteShape shape) {
  switch (shape) {
    case pd::SpriteShape::Circle:
      return SpriteShape::Circle;
    case pd::SpriteShape::Box:
      return SpriteShape::Box;
    case pd::SpriteShape::RoundedBox:
      return SpriteShape::RoundedBox;
    case pd::SpriteShape::Ring:
      return SpriteShape::Ring;
    case pd::SpriteShape::Star:
      return SpriteShape::Star;
    case pd::SpriteShape::Spikes:
      return SpriteShape::Spikes;
    case pd::SpriteShape::Triangle:
      return SpriteShape::Triangle;
    case pd::SpriteShape::Capsule:
      return SpriteShape::Capsule;
    case pd::SpriteShape::Diamond:
      return SpriteShape::Diamond;
    case pd::SpriteShape::Hexagon:
      return SpriteShape::Hexagon;
  }
  // Reached only by a value outside the enumerators; without it the function would end with no
  // return value, which is undefined behaviour.
  return SpriteShape::Circle;
}

TextAlign ToDrawAlign(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::Left:
      return TextAlign::Left;
    case TextAlignment::Center:
      return TextAlign::Center;
    case TextAlignment::Right:
      return TextAlign::Right;
  }
  return TextAlign::Center;
}

BackgroundStyle ToDrawBackground(pd::BackgroundStyle style) {
  switch (style) {
    case pd::BackgroundStyle::Flat:
      return BackgroundStyle::Flat;
    case pd::BackgroundStyle::Gradient:
      return BackgroundStyle::Gradient;
    case pd::BackgroundStyle::Vignette:
      return BackgroundStyle::Vignette;
  }
  return BackgroundStyle::Vignette;
}

// Depth, rotation and scale of the camera's object play no part: only x, y and halfHeight are
// taken.
Camera2D ViewOf(const Camera& camera) { return {camera.GetTransform().Position().XY(), camera.halfHeight}; }

void ApplyCamera(DrawList& list, const Camera* camera) {
  if (!camera) {
    // A fresh list supplies the defaults, so they are not repeated here; items already in `list`
    // stay.
    const DrawList defaults;
    list.camera = defaults.camera;
    list.background = defaults.background;
    list.backgroundStyle = defaults.backgroundStyle;
    list.backgroundShade = defaults.backgroundShade;
    return;
  }
  list.camera = ViewOf(*camera);
  list.background = camera->backgroundColor;
  list.backgroundStyle = ToDrawBackground(camera->backgroundStyle);
  list.backgroundShade = camera->backgroundShade;
}

SpriteDraw SpriteDrawOf(const SpriteRenderer& sprite) {
  const Transform& t = sprite.GetTransform();
  const Vec3 scale = t.LossyScale();
  SpriteDraw draw;
  draw.shape = ToDrawShape(sprite.shape);
  draw.position = t.Position().XY();
  draw.rotation = t.Rotation();
  // The sign of the scale is kept: size 1 at scale -2 gives -2.
  draw.size = {sprite.size.x * scale.x, sprite.size.y * scale.y};
  draw.color = sprite.color;
  draw.sortingOrder = sprite.sortingOrder;
  draw.outlineColor = sprite.outlineColor;
  // One width serves both axes, so the smaller scale magnitude decides: 0.1 at scale (-2, 3)
  // becomes 0.2.
  draw.outlineWidth = sprite.outlineWidth * std::min(std::abs(scale.x), std::abs(scale.y));
  // Filled by position, so this order must follow the style's field order.
  draw.style = {sprite.roundness, sprite.thickness, sprite.points, sprite.innerRatio};
  draw.screenAnchor = sprite.screenAnchor;
  return draw;
}

void AddWorldText(DrawList& list, const WorldText& text) {
  if (text.text.empty()) return;
  WorldTextDraw draw;
  draw.text = text.text;
  draw.position = text.GetTransform().Position().XY();
  draw.fontSize = text.LineHeight();
  draw.color = text.color;
  draw.align = ToDrawAlign(text.alignment);
  draw.bold = text.bold;
  draw.dropShadow = text.dropShadow;
  list.texts.push_back(std::move(draw));
}

void AddParticles(DrawList& list, const ParticleEffect& effect) {
  const auto& particles = RenderAccess::ParticlesOf(effect);
  if (particles.empty()) return;
  // Particles already hold world positions, so no transform is passed. Use the run before the
  // effect next emits, advances or clears, as these change the viewed storage.
  list.particleRuns.push_back({particles, effect.endSizeScale, effect.fadeOut, ToDrawShape(effect.shape)});
}

}  // namespace pd::engine
