#pragma once
// The panel that promotes other apps. It lives for the whole run (a copy met later destroys
// itself), shows itself on every arrival in "Menu" or "FinalScene", opens on the menu's
// button, closes on its own, and sends the player to a promoted app's store page.
#include <string>

#include "platform/Behaviour.h"

namespace pindrelle {

class CrossPromoManager : public pd::BehaviourOf<CrossPromoManager> {
 public:
  static constexpr const char* kTypeName = "CrossPromoManager";

  static inline pd::Ref<CrossPromoManager> _instance;  ///< the one live manager
  std::string sceneName;                               ///< the scene that became active last

  static void Describe(pd::Fields<CrossPromoManager>& f);

  /// The first manager survives scene loads and subscribes to scene changes.
  void OnWake() override;
  /// Shows the panel; "Cross Promo Opened".
  void ShowCrossPromoPopup();
  /// Hides the panel; "Cross Promo Closed".
  void HideCrossPromoPopup();
  /// Opens the address; "PromotionClicked " and the address without the store-page prefix.
  void OpenPromotedSubjectGooglePlay(std::string pathtoopen);
  /// Shows the panel without an event (a scene change).
  void ShowCrossPromoPopupAutomatic();
  /// Whether the panel is on screen.
  bool IsShown() const;

 private:
  /// Puts the panel on screen; the back key closes it first while it is there.
  void ShowPanel();
};

}  // namespace pindrelle
