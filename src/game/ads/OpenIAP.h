#pragma once
// The shop button: brings the shop window (the scene object "IAP", kept out of view) in.
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/UiButton.h"

namespace pindrelle {

class OpenIAP : public pd::BehaviourOf<OpenIAP> {
 public:
  static constexpr const char* kTypeName = "OpenIAP";

  pd::Ref<pd::Button> openIAPButton;   ///< the button on this object
  pd::Ref<pd::SceneObject> IAPWindow;  ///< the shop window, found by its name "IAP"

  static void Describe(pd::Fields<OpenIAP>& f);

  /// Takes the button and the window; the button's clicks open the window.
  void OnStart() override;
  /// Moves the window to local (0, 0, 0).
  void OpenIAPWindow();
};

}  // namespace pindrelle
