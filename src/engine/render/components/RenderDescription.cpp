/*
 * Gathers what can be said about an object's look into one JSON object, taken from the components
 * it has. Each absent component simply leaves its keys out, so an object without a sprite, text or
 * trail gives an empty object and not null. The sprite's box is worked out from SpriteDrawOf, not
 * from the component's own fields.
 */
#include "engine/render/components/RenderDescription.h"

#include <cmath>

#include "engine/render/components/DrawItems.h"
#include "platform/SpriteRenderer.h"
#include "platform/TrailRenderer.h"
#include "platform/WorldText.h"

namespace pd::engine {
namespace {
nlohmann::json ColorJson(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

// The world box a sprite's shape is drawn in: its rectangle, turned, at its position.
nlohmann::json DrawnBounds(const SpriteRenderer& sprite) {
  const SpriteDraw draw = SpriteDrawOf(sprite);
  const float turn = draw.rotation * 3.14159265f / 180.0f;
  const float c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
  // Half the sides of the upright box around the turned rectangle: a 4 by 2 sprite at 90 degrees
  // has c near 0 and s near 1, so hx is 1 and hy is 2. The absolute values keep a negative size
  // from turning the box inside out.
  const float hx = 0.5f * (std::abs(draw.size.x) * c + std::abs(draw.size.y) * s);
  const float hy = 0.5f * (std::abs(draw.size.x) * s + std::abs(draw.size.y) * c);
  return {draw.position.x - hx, draw.position.y - hy, draw.position.x + hx, draw.position.y + hy};
}
}  // namespace

nlohmann::json DescribeRendering(const SceneObject& object) {
  nlohmann::json out = nlohmann::json::object();
  const auto* sprite = object.GetComponent<SpriteRenderer>();
  const auto* text = object.GetComponent<WorldText>();
  if (sprite) {
    out["color"] = ColorJson(sprite->color);
    out["drawnBounds"] = DrawnBounds(*sprite);
  } else if (text) {
    out["color"] = ColorJson(text->color);
  }
  if (text) {
    out["text"] = text->text;
    out["fontSize"] = text->fontSize;
  }
  if (const auto* trail = object.GetComponent<TrailRenderer>()) out["widthMultiplier"] = trail->widthMultiplier;
  return out;
}

}  // namespace pd::engine
