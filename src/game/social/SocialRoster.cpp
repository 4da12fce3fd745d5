// The social/ behaviours the scene files may name, one line each.
#include "GameTypes.h"
#include "platform/Fields.h"
#include "social/CrossPromoManager.h"
#include "social/LogInOrOutOfGPG.h"
#include "social/NotifyPlayerMessage.h"
#include "social/RateTheGameManager.h"
#include "social/ShareOnFbActions.h"
#include "social/SocialButtonActions.h"

namespace pindrelle {

// Puts the type descriptions of six social behaviours into the platform's type registry, one call
// each. A new behaviour in this folder needs its own call here before a scene file can name it.
void RegisterSocialTypes() {
  pd::RegisterType(pd::TypeOf<NotifyPlayerMessage>());
  pd::RegisterType(pd::TypeOf<LogInOrOutOfGPG>());
  pd::RegisterType(pd::TypeOf<SocialButtonActions>());
  pd::RegisterType(pd::TypeOf<ShareOnFbActions>());
  pd::RegisterType(pd::TypeOf<RateTheGameManager>());
  pd::RegisterType(pd::TypeOf<CrossPromoManager>());
}

}  // namespace pindrelle
