#pragma once
// The back key in the level list, the shop and the final scene: back to the menu, behind the
// curtain, as the scene's menu button does; an open panel, popup or sheet takes the press first.
#include "platform/Behaviour.h"

namespace pindrelle {

class BackKeyToMenu : public pd::BehaviourOf<BackKeyToMenu> {
 public:
  static constexpr const char* kTypeName = "BackKeyToMenu";

  /// A back press acts as the scene's menu button (once: the menu is on its way).
  void OnFrame() override;

 private:
  bool leaving_ = false;
};

}  // namespace pindrelle
