/*
 * Passes a step index to analytics after the store-install check, which the analytics calls leave
 * to the game.
 */
#include "tutorials/TutorialStepEvent.h"

#include "platform/Analytics.h"
#include "platform/Application.h"

namespace pindrelle {

void ReportTutorialStep(int index) {
  if (pd::Application::IsStoreInstall()) pd::Analytics::Installed().TutorialStep(index);
}

}  // namespace pindrelle
