#include "tutorials/EnableTutorialPanelAfterStart.h"

#include "common/StoredKeys.h"
#include "platform/Scenes.h"
#include "playerdata/LevelNumber.h"
#include "tutorials/TutorialPanels.h"

namespace pindrelle {

namespace {
// The next level is open once this one has been won. A scene name without a number (0)
// counts as never won.
bool LevelWonBefore(int levelNumber) { return levelNumber != 0 && Read(LevelLockKey(levelNumber + 1)) != 0; }
}  // namespace

void EnableTutorialPanelAfterStart::Describe(pd::Fields<EnableTutorialPanelAfterStart>& f) {
  f.Field("panel", &EnableTutorialPanelAfterStart::panel);
}

void EnableTutorialPanelAfterStart::OnStart() {
  TutorialPanels::SetShown(panel, false);
  if (LevelWonBefore(LevelNumberOf(pd::Scenes::ActiveName()))) return;
  StartRoutine(ShowPanelSoon());
}

pd::Routine EnableTutorialPanelAfterStart::ShowPanelSoon() {
  co_await pd::WaitSeconds(kShowAfterSeconds);
  TutorialPanels::SetShown(panel, true);
}

}  // namespace pindrelle
