/*
 * Collects into one JSON object the look of whichever sprite, world text and trail the object
 * carries; with none of them the result is an empty object, not null.
 */
#include "engine/render/components/RenderDescription.h"

#include "platform/SpriteRenderer.h"
#include "platform/TrailRenderer.h"
#include "platform/WorldText.h"

namespace pd::engine {
namespace {
nlohmann::json ColorJson(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }
}  // namespace

nlohmann::json DescribeRendering(const SceneObject& object) {
  nlohmann::json out = nlohmann::json::object();
  const auto* sprite = object.GetComponent<SpriteRenderer>();
  const auto* text = object.GetComponent<WorldText>();
  // There is a single colour key, so the sprite's wins; the text's other keys are still written
  // below.
  if (sprite) {
    out["color"] = ColorJson(sprite->color);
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
