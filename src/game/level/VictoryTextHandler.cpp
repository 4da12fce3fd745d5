// A fresh congratulation line each time the won panel starts.
#include "level/VictoryTextHandler.h"

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"

namespace pindrelle {

void VictoryTextHandler::Describe(pd::Fields<VictoryTextHandler>& f) {
  f.Field("victoryText", &VictoryTextHandler::victoryText).Field("textOptions", &VictoryTextHandler::textOptions);
}

void VictoryTextHandler::OnStart() {
  // With no lines there is no valid index to draw, so this must come before the pick.
  if (textOptions.empty()) {
    pd::Log::Warning("VictoryTextHandler on " + Object().Name() + " has no textOptions; the line keeps its text");
    return;
  }
  // The upper bound is excluded: three lines give 0, 1 or 2, so the index stays inside the list.
  const int pick = pd::Random::Range(0, static_cast<int>(textOptions.size()));
  if (pd::Text* line = victoryText.Get()) line->text = textOptions[static_cast<std::size_t>(pick)];
}

}  // namespace pindrelle
