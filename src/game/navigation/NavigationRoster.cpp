// The navigation/ behaviours the scene files may name, one line each.
#include "GameTypes.h"
#include "navigation/BackKeyCloses.h"
#include "navigation/BackKeyInLevel.h"
#include "navigation/BackKeyToMenu.h"
#include "navigation/ColourSymbolsSwitch.h"
#include "navigation/LevelList.h"
#include "navigation/LevelSelect.h"
#include "navigation/LoadingSceneManagerScript.h"
#include "navigation/LoadingScreen.h"
#include "navigation/LoadingScreenTipsManager.h"
#include "navigation/LongAimLineSwitch.h"
#include "navigation/MenuButtons.h"
#include "navigation/MustHaveParameterValues.h"
#include "navigation/PersistantGameControlls.h"
#include "platform/Fields.h"

namespace pindrelle {

// Registration is by hand: a new behaviour in this folder needs its include above and a line here
// before scene files can name it. Each class brings its own kTypeName, so changing that string
// also means changing the scenes that use it.
void RegisterNavigationTypes() {
  pd::RegisterType(pd::TypeOf<LoadingSceneManagerScript>());
  pd::RegisterType(pd::TypeOf<LoadingScreen>());
  pd::RegisterType(pd::TypeOf<LoadingScreenTipsManager>());
  pd::RegisterType(pd::TypeOf<MenuButtons>());
  pd::RegisterType(pd::TypeOf<MustHaveParameterValues>());
  pd::RegisterType(pd::TypeOf<LevelList>());
  pd::RegisterType(pd::TypeOf<LevelSelect>());
  pd::RegisterType(pd::TypeOf<ColourSymbolsSwitch>());
  // The unusual spelling is part of the registered type name, so correcting it in the code alone
  // would break scenes that name it.
  pd::RegisterType(pd::TypeOf<PersistantGameControlls>());
  pd::RegisterType(pd::TypeOf<BackKeyToMenu>());
  pd::RegisterType(pd::TypeOf<BackKeyInLevel>());
  pd::RegisterType(pd::TypeOf<BackKeyCloses>());
  pd::RegisterType(pd::TypeOf<LongAimLineSwitch>());
}

}  // namespace pindrelle
