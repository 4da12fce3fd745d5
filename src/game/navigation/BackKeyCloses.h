#pragma once
// A panel, confirmation or offer that the back key closes: while its object is active it is
// open on top of what opened before it, and a back press presses its own way out (its close,
// keep or back button) and reaches nothing else.
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/UiButton.h"

namespace pindrelle {

class BackKeyCloses : public pd::BehaviourOf<BackKeyCloses> {
 public:
  static constexpr const char* kTypeName = "BackKeyCloses";

  pd::Ref<pd::Button> closeButton;  ///< the panel's own way out (set in the scene)

  static void Describe(pd::Fields<BackKeyCloses>& f);

  /// The panel opened: it takes the back key.
  void OnEnable() override;
  /// The panel closed: it takes the back key no more.
  void OnDisable() override;
};

}  // namespace pindrelle
