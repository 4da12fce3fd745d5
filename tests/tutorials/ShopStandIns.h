#pragma once
// Stand-ins for the pause menu and the red colour's lock, registered under the names the
// tutorials reach them by: the pause menu stops and restarts game time, the lock buys its
// colour when the stored money covers the stored price of the next colour.
#include "platform/Behaviour.h"
#include "platform/Time.h"
#include "playerdata/StoredKeys.h"

namespace tutorials_test {

class StandInPauseMenu : public pd::BehaviourOf<StandInPauseMenu> {
 public:
  static constexpr const char* kTypeName = "PauseMenuButton";
  int opened = 0;
  int resumed = 0;
  void PauseMenu() {
    ++opened;
    pd::Time::SetTimeScale(0.0f);
  }
  void Resume() {
    ++resumed;
    pd::Time::SetTimeScale(1.0f);
  }
  static void Describe(pd::Fields<StandInPauseMenu>& f) {
    f.Operation("PauseMenu", &StandInPauseMenu::PauseMenu).Operation("Resume", &StandInPauseMenu::Resume);
  }
};

class StandInColorLock : public pd::BehaviourOf<StandInColorLock> {
 public:
  static constexpr const char* kTypeName = "IsColorLocked";
  bool owned = false;
  void UnlockColor() {
    const int price = pindrelle::Read(pindrelle::kCurrentColorPrice);
    const int money = pindrelle::Read(pindrelle::kPlayerCurrentMoney);
    if (owned || price > money) return;
    pindrelle::Write(pindrelle::kPlayerCurrentMoney, money - price);
    owned = true;
  }
  static void Describe(pd::Fields<StandInColorLock>& f) { f.Operation("UnlockColor", &StandInColorLock::UnlockColor); }
};

}  // namespace tutorials_test
