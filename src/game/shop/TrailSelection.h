#pragma once
// One trail tile of the cosmetics shop: bought with gems, then selectable; the chosen trail's
// number is stored and the next ball launched carries that trail's look.
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/UiButton.h"
#include "platform/UiImage.h"
#include "platform/UiText.h"

namespace pindrelle {

class GemManager;

class TrailSelection : public pd::BehaviourOf<TrailSelection> {
 public:
  static constexpr const char* kTypeName = "TrailSelection";

  std::int32_t _trailPrice = 0;  ///< gems
  pd::Ref<pd::Text> _priceText;
  std::vector<pd::Ref<pd::Image>> _framePeaces;  ///< recoloured together
  pd::Color _lockedFrameColor{0.6f, 0.6f, 0.6f, 1.0f};
  pd::Color _unlockedFrameColor{1.0f, 1.0f, 1.0f, 1.0f};
  pd::Color _selectedFrameColor{1.0f, 0.76f, 0.27f, 1.0f};
  pd::Ref<pd::Button> _buyButton;  ///< hidden once owned
  std::int32_t _trailNumber = 0;
  pd::Ref<pd::Button> _selectButton;  ///< the button on the tile's own object
  pd::Ref<GemManager> _gemManager;

  static void Describe(pd::Fields<TrailSelection>& f);

  void OnStart() override;
  /// After any tap in the shop, brings the frame, the buttons and the affordability up to date.
  void OnFrame() override;

  void SelectTrail();
  void UnlockTheTrail();

  void TrailLockUpdate();
  void TrailSelectionUpdate();
  void ChangeColorOfBuyButton();

 private:
  void ColourFrame(pd::Color color);
  void SetSelectInteractable(bool interactable);
};

}  // namespace pindrelle
