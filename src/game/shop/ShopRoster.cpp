// The shop/ behaviours the scene files may name, one line each.
#include "GameTypes.h"
#include "platform/Fields.h"
#include "shop/ActionIndicatorManager.h"
#include "shop/BallUpgradesManager.h"
#include "shop/IsColorLocked.h"
#include "shop/ListOfSelectableColors.h"
#include "shop/ShowColorsToChoose.h"
#include "shop/TrailSelection.h"
#include "shop/UpgradesList.h"

namespace pindrelle {

// Hands each behaviour's type description to the platform's registry, which lets a type named in a
// scene file be matched to its class. A new shop behaviour needs its own line here and its header
// included above.
void RegisterShopTypes() {
  pd::RegisterType(pd::TypeOf<BallUpgradesManager>());
  pd::RegisterType(pd::TypeOf<ActionIndicatorManager>());
  pd::RegisterType(pd::TypeOf<UpgradesList>());
  pd::RegisterType(pd::TypeOf<IsColorLocked>());
  pd::RegisterType(pd::TypeOf<ListOfSelectableColors>());
  pd::RegisterType(pd::TypeOf<ShowColorsToChoose>());
  pd::RegisterType(pd::TypeOf<TrailSelection>());
}

}  // namespace pindrelle
