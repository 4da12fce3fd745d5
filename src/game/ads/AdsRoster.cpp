// The ads/ behaviours the scene files may name, one line each.
#include "GameTypes.h"
#include "ads/GetCFRewardVideoAdImplementation.h"
#include "ads/GetGemsRewardVideoAdImplementation.h"
#include "ads/OnLossInterstitial.h"
#include "ads/OnRetryInterstitial.h"
#include "ads/OnWinInterstitial.h"
#include "ads/OpenIAP.h"
#include "ads/Purchaser.h"
#include "ads/VideoAdImplementation.h"
#include "platform/Fields.h"

namespace pindrelle {

// RegisterGameTypes calls this for the ads folder. A new behaviour here needs both its include
// above and a line below, or scene files cannot name it. TypeOf takes the class itself, so a
// misspelt or removed class stops the build instead of failing when a scene loads.
void RegisterAdsTypes() {
  pd::RegisterType(pd::TypeOf<OnLossInterstitial>());
  pd::RegisterType(pd::TypeOf<OnRetryInterstitial>());
  pd::RegisterType(pd::TypeOf<OnWinInterstitial>());
  pd::RegisterType(pd::TypeOf<VideoAdImplementation>());
  pd::RegisterType(pd::TypeOf<GetCFRewardVideoAdImplementation>());
  pd::RegisterType(pd::TypeOf<GetGemsRewardVideoAdImplementation>());
  pd::RegisterType(pd::TypeOf<Purchaser>());
  pd::RegisterType(pd::TypeOf<OpenIAP>());
}

}  // namespace pindrelle
