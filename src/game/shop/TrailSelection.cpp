/*
 * Keeps one trail tile in step with the stored lock flag, the stored chosen trail and the gem
 * count, and handles buying and selecting. TrailLockUpdate separates locked from owned tiles and
 * passes owned ones to TrailSelectionUpdate, which gives the chosen trail its own frame colour.
 * Tiles do not notify each other: each rereads the stored values when the pointer is released,
 * which is how a tile chosen earlier loses its selected frame.
 */
#include "shop/TrailSelection.h"

#include <string>

#include "audio/SoundManager.h"
#include "common/StoreAnalytics.h"
#include "common/StoredKeys.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "playerdata/GemManager.h"

namespace pindrelle {

void TrailSelection::Describe(pd::Fields<TrailSelection>& f) {
  f.Field("_trailPrice", &TrailSelection::_trailPrice)
      .Field("_priceText", &TrailSelection::_priceText)
      .Field("_framePeaces", &TrailSelection::_framePeaces)
      .Field("_lockedFrameColor", &TrailSelection::_lockedFrameColor)
      .Field("_unlockedFrameColor", &TrailSelection::_unlockedFrameColor)
      .Field("_selectedFrameColor", &TrailSelection::_selectedFrameColor)
      .Field("_buyButton", &TrailSelection::_buyButton)
      .Field("_trailNumber", &TrailSelection::_trailNumber)
      .Field("_selectButton", &TrailSelection::_selectButton);
  f.Operation("SelectTrail", &TrailSelection::SelectTrail).Operation("UnlockTheTrail", &TrailSelection::UnlockTheTrail);
}

void TrailSelection::OnStart() {
  _gemManager = pd::FindOfType<GemManager>();
  _selectButton = Object().GetComponent<pd::Button>();
  // Trail 0 is marked as owned by whichever tile starts, so it needs no purchase. The write comes
  // before TrailLockUpdate, which reads the flag.
  Write(TrailLockKey(0), 1);
  if (_priceText) _priceText->text = std::to_string(_trailPrice);
  TrailLockUpdate();
  ChangeColorOfBuyButton();
}

void TrailSelection::OnFrame() {
  if (!pd::Input::PointerReleased()) return;
  TrailLockUpdate();
  ChangeColorOfBuyButton();
}

void TrailSelection::TrailLockUpdate() {
  if (Read(TrailLockKey(_trailNumber)) == 1) {
    TrailSelectionUpdate();
    if (_buyButton) _buyButton->Object().SetActive(false);
    SetSelectInteractable(true);
  } else {
    if (_buyButton) _buyButton->Object().SetActive(true);
    ColourFrame(_lockedFrameColor);
    SetSelectInteractable(false);
  }
}

void TrailSelection::TrailSelectionUpdate() {
  const bool chosen = Read(kChosenBallTrail) == _trailNumber;
  ColourFrame(chosen ? _selectedFrameColor : _unlockedFrameColor);
  SetSelectInteractable(!chosen);
}

void TrailSelection::ChangeColorOfBuyButton() {
  // Compares with the shared count in memory, not the stored one; UnlockTheTrail reloads that
  // count before it decides.
  if (_buyButton) _buyButton->interactable = GemManager::gemAmount >= _trailPrice;
}

void TrailSelection::SelectTrail() {
  // Only this tile is redrawn here; the others notice the new number in OnFrame.
  Write(kChosenBallTrail, _trailNumber);
  TrailSelectionUpdate();
  SendStoreEvent("Trail" + std::to_string(_trailNumber) + " Selected");
}

void TrailSelection::UnlockTheTrail() {
  GemManager::gemAmount = Read(kGemAmount);  // the stored gems: a grant may have come since
  // At a price of 50, 50 gems buy the trail and leave 0, while 49 return here before anything is
  // stored.
  if (GemManager::gemAmount < _trailPrice) return;
  GemManager::gemAmount -= _trailPrice;
  const StoredTogether purchase;  // the gems paid and the trail owned: both or neither
  Write(TrailLockKey(_trailNumber), 1);
  TrailLockUpdate();
  // Called while the purchase guard is still alive, so the payment belongs to the same group as
  // the lock flag written above.
  CommitGemAmount(_gemManager);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayCombo();
  SendStoreEvent("Trail" + std::to_string(_trailNumber) + " Bought");
}

void TrailSelection::ColourFrame(pd::Color color) {
  for (const pd::Ref<pd::Image>& piece : _framePeaces)
    if (piece) piece->color = color;
}

void TrailSelection::SetSelectInteractable(bool interactable) {
  if (_selectButton) _selectButton->interactable = interactable;
}

}  // namespace pindrelle
