/*
 * Works out what buying red would give at a certain balance, changing nothing, and writes texts
 * onto a panel.
 */
#include "tutorials/RedColourOffer.h"

#include "platform/UiText.h"

namespace pindrelle::RedColourOffer {

Offer For(const pd::Ref<IsColorLocked>& redColorTile, std::int32_t money) {
  const IsColorLocked* tile = redColorTile.Get();
  if (!tile) return {Outcome::NoTile, 0, money};
  // Ownership is checked before money, so an owned or not-for-sale tile is never reported as
  // TooDear.
  if (tile->Owned() || tile->price == IsColorLocked::kNotForSale) return {Outcome::Owned, tile->price, money};
  // Coins equal to the price are enough: at 200, 200 coins buy and 199 do not.
  return {money >= tile->price ? Outcome::Buys : Outcome::TooDear, tile->price, money};
}

namespace {
void SetText(const pd::SceneObject& panel, const char* path, const std::string& text) {
  if (text.empty()) return;
  if (pd::SceneObject* child = panel.FindChild(path))
    if (pd::Text* label = child->GetComponent<pd::Text>()) label->text = text;
}
}  // namespace

void Tell(const pd::Ref<pd::SceneObject>& panel, const std::string& title, const std::string& body,
          const std::string& button) {
  if (!panel) return;
  SetText(*panel, "Title", title);
  SetText(*panel, "Body", body);
  SetText(*panel, "Next/Label", button);
}

}  // namespace pindrelle::RedColourOffer
