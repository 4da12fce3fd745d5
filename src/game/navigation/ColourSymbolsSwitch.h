#pragma once
// The "Colour symbols" switch of the settings panel: stored, off by default. While it is on
// every ball colour carries its own symbol (see common/ColourSymbols.h).
#include "platform/Behaviour.h"
#include "platform/UiImage.h"
#include "platform/UiText.h"

namespace pindrelle {

class ColourSymbolsSwitch : public pd::BehaviourOf<ColourSymbolsSwitch> {
 public:
  static constexpr const char* kTypeName = "ColourSymbolsSwitch";

  pd::Ref<pd::Text> stateText;  ///< "ON" or "OFF"
  pd::Ref<pd::Image> pill;      ///< the switch's image: coloured while on, grey while off

  static void Describe(pd::Fields<ColourSymbolsSwitch>& f);
  void OnStart() override;

  /// Turns the symbols on or off and stores the choice.
  void ToggleColourSymbols();

 private:
  void ShowState() const;
};

}  // namespace pindrelle
