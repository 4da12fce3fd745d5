// The tutorials/ behaviours the scene files may name, one line each.
#include "GameTypes.h"
#include "platform/Fields.h"
#include "tutorials/EnableTutorialPanelAfterStart.h"
#include "tutorials/FifthTutorialManager.h"
#include "tutorials/FirstTutorialManager.h"
#include "tutorials/ForthTutoarialManager.h"
#include "tutorials/SeamlessBuyColorTutorial.h"
#include "tutorials/SeamlessFirstTutorialManager.h"
#include "tutorials/SeamlessSecondTutorialManager.h"
#include "tutorials/SecondTutorailManager.h"
#include "tutorials/ThirdTutorialManager.h"
#include "tutorials/TutorialPointer.h"

namespace pindrelle {

// TypeOf builds a type's description on its first call, running the class's Describe to collect
// fields and operations, and returns that same description afterwards. The description carries the
// class's kTypeName, so changing that string changes the registered name even if the class keeps
// its own. A new behaviour in this folder needs its header included above and its own line here.
void RegisterTutorialsTypes() {
  pd::RegisterType(pd::TypeOf<FirstTutorialManager>());
  pd::RegisterType(pd::TypeOf<SecondTutorailManager>());
  pd::RegisterType(pd::TypeOf<ThirdTutorialManager>());
  pd::RegisterType(pd::TypeOf<ForthTutoarialManager>());
  pd::RegisterType(pd::TypeOf<FifthTutorialManager>());
  pd::RegisterType(pd::TypeOf<EnableTutorialPanelAfterStart>());
  pd::RegisterType(pd::TypeOf<SeamlessFirstTutorialManager>());
  pd::RegisterType(pd::TypeOf<SeamlessSecondTutorialManager>());
  pd::RegisterType(pd::TypeOf<SeamlessBuyColorTutorial>());
  pd::RegisterType(pd::TypeOf<TutorialPointer>());
}

}  // namespace pindrelle
