// The playerdata/ behaviours the scene files may name, one line each.
#include "GameTypes.h"
#include "platform/Fields.h"
#include "playerdata/GemManager.h"
#include "playerdata/GemsOrLife.h"
#include "playerdata/MoneyManagement.h"
#include "playerdata/NoAdsHandler.h"
#include "playerdata/RewardTimer.h"
#include "playerdata/SetTheTimer.h"

namespace pindrelle {

void RegisterPlayerDataTypes() {
  pd::RegisterType(pd::TypeOf<NoAdsHandler>());
  pd::RegisterType(pd::TypeOf<MoneyManagement>());
  pd::RegisterType(pd::TypeOf<GemManager>());
  pd::RegisterType(pd::TypeOf<GemsOrLife>());
  pd::RegisterType(pd::TypeOf<RewardTimer>());
  pd::RegisterType(pd::TypeOf<SetTheTimer>());
}

}  // namespace pindrelle
