/*
 * Keeps the choice in the store alone: label and pill are redrawn from the stored value at start
 * and after each toggle.
 */
#include "navigation/ColourSymbolsSwitch.h"

#include "common/ColourSymbols.h"
#include "common/StoredKeys.h"

namespace pindrelle {

void ColourSymbolsSwitch::Describe(pd::Fields<ColourSymbolsSwitch>& f) {
  f.Field("stateText", &ColourSymbolsSwitch::stateText).Field("pill", &ColourSymbolsSwitch::pill);
  f.Operation("ToggleColourSymbols", &ColourSymbolsSwitch::ToggleColourSymbols);
}

void ColourSymbolsSwitch::OnStart() { ShowState(); }

void ColourSymbolsSwitch::ToggleColourSymbols() {
  // Stored before ShowState, which reads the value back; the other order would show the old state.
  Write(kColourSymbols, ColourSymbolsOn() ? 0 : 1);
  ShowState();
}

void ColourSymbolsSwitch::ShowState() const {
  const bool on = ColourSymbolsOn();
  if (stateText) stateText->text = on ? "ON" : "OFF";
  if (pill) pill->color = on ? pd::Color{0.18f, 0.77f, 0.71f, 1.0f} : pd::Color{0.80f, 0.78f, 0.74f, 1.0f};
}

}  // namespace pindrelle
