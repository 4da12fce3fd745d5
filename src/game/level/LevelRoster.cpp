// The level/ behaviours the scene files may name, one line each.
#include "GameTypes.h"
#include "level/GOSButtons.h"
#include "level/HighScore.h"
#include "level/LevelWinPoint.h"
#include "level/LevelWon.h"
#include "level/PauseMenuButton.h"
#include "level/PlayerStats.h"
#include "level/VictoryTextHandler.h"
#include "platform/Fields.h"

namespace pindrelle {

// A new behaviour of this folder needs its include above and a line here before scene files can
// name it.
void RegisterLevelTypes() {
  pd::RegisterType(pd::TypeOf<PlayerStats>());
  pd::RegisterType(pd::TypeOf<GOSButtons>());
  pd::RegisterType(pd::TypeOf<LevelWinPoint>());
  pd::RegisterType(pd::TypeOf<LevelWon>());
  // Registered although its Describe adds nothing, since a scene must still be able to name the
  // type.
  pd::RegisterType(pd::TypeOf<HighScore>());
  pd::RegisterType(pd::TypeOf<VictoryTextHandler>());
  pd::RegisterType(pd::TypeOf<PauseMenuButton>());
}

}  // namespace pindrelle
