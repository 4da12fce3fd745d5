/*
 * Opens the shop by moving its window into view, not by activating it. OnStart finds the button
 * and window and binds the click; each opening then hands the back key a handler that closes
 * through the window's Purchaser.
 */
#include "ads/OpenIAP.h"

#include "ads/Purchaser.h"
#include "platform/BackKey.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace pindrelle {

void OpenIAP::Describe(pd::Fields<OpenIAP>& f) {
  f.Field("openIAPButton", &OpenIAP::openIAPButton).Field("IAPWindow", &OpenIAP::IAPWindow);
  // OnStart's click binding names this operation by the same string, so the two must change
  // together.
  f.Operation("OpenIAPWindow", &OpenIAP::OpenIAPWindow);
}

void OpenIAP::OnStart() {
  openIAPButton = Object().GetComponent<pd::Button>();
  IAPWindow = pd::FindByName("IAP");
  if (pd::Button* button = openIAPButton.Get())
    button->onClick.push_back(pd::UiBinding{".", kTypeName, "OpenIAPWindow", nullptr});
}

void OpenIAP::OpenIAPWindow() {
  if (pd::SceneObject* window = IAPWindow.Get()) {
    window->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Open, the shop takes the back key: a press closes it as its close button does.
    pd::BackKey::Opened(*window, [shop = pd::Ref<Purchaser>(window->GetComponent<Purchaser>())] {
      // Tested at the press, not at opening: the handler outlives this call, and the window may be
      // gone by then.
      if (shop) shop->CloseIAP();
    });
    return;
  }
  pd::Log::Warning("OpenIAP on " + Object().Name() + ": the scene has no shop window named \"IAP\"");
}

}  // namespace pindrelle
