#pragma once
// The "Long aim line" switch of the settings panel: stored, off by default. While it is on the
// aim draws the predicted path on to its first contact (see shot/LongAimLine.h).
#include "platform/Behaviour.h"
#include "platform/UiImage.h"
#include "platform/UiText.h"

namespace pindrelle {

class LongAimLineSwitch : public pd::BehaviourOf<LongAimLineSwitch> {
 public:
  static constexpr const char* kTypeName = "LongAimLineSwitch";

  pd::Ref<pd::Text> stateText;  ///< "ON" or "OFF"
  pd::Ref<pd::Image> pill;      ///< the switch's image: coloured while on, grey while off

  static void Describe(pd::Fields<LongAimLineSwitch>& f);
  void OnStart() override;

  /// Turns the long aim line on or off and stores the choice.
  void ToggleLongAimLine();

 private:
  void ShowState() const;
};

}  // namespace pindrelle
