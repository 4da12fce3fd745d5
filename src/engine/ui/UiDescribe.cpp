/*
 * Reports an object's UI state as JSON, with keys depending on the components it carries.
 * DescribeUi reads component fields directly and takes the bounds from UiBounds, which places the
 * object through its canvas.
 */
#include "engine/ui/UiDescribe.h"

#include "engine/ui/UiTree.h"
#include "platform/UiButton.h"
#include "platform/UiImage.h"
#include "platform/UiScrollbar.h"
#include "platform/UiText.h"

namespace pd::engine {
namespace {

nlohmann::json ColorJson(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

bool IsUiElement(const SceneObject& o) {
  return o.GetComponent<Image>() || o.GetComponent<Text>() || o.GetComponent<Button>() || o.GetComponent<Scrollbar>() ||
         o.GetComponent<UiRect>();
}

}  // namespace

std::optional<CanvasBox> UiBounds(const SceneObject& object) {
  // Needed because LocateUiNode gives a node to any active object under an enabled canvas, with a
  // default size when it has no UiRect; without this test plain objects would report bounds.
  if (!IsUiElement(object)) return std::nullopt;
  const std::optional<UiNode> node = LocateUiNode(object);
  if (!node) return std::nullopt;
  return node->rect.Bounds();
}

nlohmann::json DescribeUi(const SceneObject& object) {
  // Starts as an empty object because a default-constructed json is null and would be written that
  // way when no key is added.
  nlohmann::json out = nlohmann::json::object();
  const Image* image = object.GetComponent<Image>();
  const Text* text = object.GetComponent<Text>();
  const Button* button = object.GetComponent<Button>();
  const Scrollbar* scrollbar = object.GetComponent<Scrollbar>();
  if (text) {
    out["text"] = text->text;
    out["fontSize"] = text->fontSize;
  }
  if (image || text) out["color"] = ColorJson(image ? image->color : text->color);
  // This is the component's own flag, not IsInteractable(), so a CanvasGroup that turns
  // interaction off does not show here.
  if (button || scrollbar) out["interactable"] = button ? button->interactable : scrollbar->interactable;
  if (image) out["fillAmount"] = image->fillAmount;
  if (scrollbar) out["value"] = scrollbar->value;
  if (const std::optional<CanvasBox> box = UiBounds(object))
    out["bounds"] = nlohmann::json::array({box->min.x, box->min.y, box->max.x, box->max.y});
  return out;
}

}  // namespace pd::engine
