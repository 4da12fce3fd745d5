#include "common/GemGrant.h"

#include "common/BehaviourByName.h"
#include "playerdata/StoredKeys.h"

namespace pindrelle {

void GrantGems(int n) {
  Write(kGemAmount, Read(kGemAmount) + n);
  const pd::Ref<pd::SceneObject> gemManager = FindObjectWithBehaviour("GemManager");
  CallOperation(gemManager, "GemManager", "UpdateGemAmountText");
}

}  // namespace pindrelle
