#pragma once
// The back key in a level: opens the pause panel while the level is played (an open pause
// panel, offer window or sheet takes the press first and closes); once the level is won or
// lost it leaves for the menu, as the end panel's menu button does. Progress is never
// touched: a win is settled when it happens.
#include "platform/Behaviour.h"

namespace pindrelle {

class BackKeyInLevel : public pd::BehaviourOf<BackKeyInLevel> {
 public:
  static constexpr const char* kTypeName = "BackKeyInLevel";

  void OnFrame() override;

 private:
  void TogglePause();
  bool leaving_ = false;
};

}  // namespace pindrelle
