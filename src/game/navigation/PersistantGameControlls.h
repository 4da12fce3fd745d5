#pragma once
// The back key in the menu: a first press warns with the message box, a second press within
// 1.5 s of real time quits the application. Nothing is saved then: every stored value was
// written when it changed. An open panel, popup or sheet takes the press first (pd::BackKey).
#include "platform/Behaviour.h"

namespace pindrelle {

class PersistantGameControlls : public pd::BehaviourOf<PersistantGameControlls> {
 public:
  static constexpr const char* kTypeName = "PersistantGameControlls";
  /// Real seconds after a warning during which a second press quits.
  static constexpr float kQuitWindowRealSeconds = 1.5f;
  /// The warning shown at the first press.
  static constexpr const char* kWarning = "You're about to quit";

  bool appQuitTrigger = false;  ///< the back key was pressed within the last 1.5 s of real time

  static void Describe(pd::Fields<PersistantGameControlls>& f);

  /// A back press quits when warned, and warns otherwise.
  void OnFrame() override;

 private:
  pd::Routine Warn();
};

}  // namespace pindrelle
