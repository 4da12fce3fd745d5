/*
 * Flips the stored long-aim-line flag and mirrors it in a label and a coloured pill. The class
 * keeps no copy of the flag, so ShowState asks LongAimLineOn each time.
 */
#include "navigation/LongAimLineSwitch.h"

#include "common/StoredKeys.h"
#include "shot/LongAimLine.h"

namespace pindrelle {

void LongAimLineSwitch::Describe(pd::Fields<LongAimLineSwitch>& f) {
  f.Field("stateText", &LongAimLineSwitch::stateText).Field("pill", &LongAimLineSwitch::pill);
  f.Operation("ToggleLongAimLine", &LongAimLineSwitch::ToggleLongAimLine);
}

void LongAimLineSwitch::OnStart() { ShowState(); }

void LongAimLineSwitch::ToggleLongAimLine() {
  Write(kLongAimLine, LongAimLineOn() ? 0 : 1);
  // Must follow the write, or the old state would be drawn.
  ShowState();
}

void LongAimLineSwitch::ShowState() const {
  const bool on = LongAimLineOn();
  if (stateText) stateText->text = on ? "ON" : "OFF";
  if (pill) pill->color = on ? pd::Color{0.18f, 0.77f, 0.71f, 1.0f} : pd::Color{0.80f, 0.78f, 0.74f, 1.0f};
}

}  // namespace pindrelle
