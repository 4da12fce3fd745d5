/*
 * Copies the stored money into the text component on its own object, keeping no count.
 */
#include "playerdata/MoneyManagement.h"

#include <string>

#include "common/StoredKeys.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"

namespace pindrelle {

void MoneyManagement::OnStart() {
  currentMoneyText = Object().GetComponent<pd::Text>();
  RefreshLabel();
}

void MoneyManagement::OnFrame() {
  // Rereads on release rather than every frame; other changes wait until then.
  if (pd::Input::PointerReleased()) RefreshLabel();
}

void MoneyManagement::RefreshLabel() {
  if (currentMoneyText) currentMoneyText->text = std::to_string(Read(kPlayerCurrentMoney));
}

}  // namespace pindrelle
