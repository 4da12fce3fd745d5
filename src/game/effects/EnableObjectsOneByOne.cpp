/*
 * Turns the listed objects on in order: OnEnable divides the total time by their count, and
 * OneByOne waits that share before each.
 */
#include "effects/EnableObjectsOneByOne.h"

namespace pindrelle {

void EnableObjectsOneByOne::Describe(pd::Fields<EnableObjectsOneByOne>& f) {
  f.Field("objectsTorender", &EnableObjectsOneByOne::objectsTorender)
      .Field("LoadingTime", &EnableObjectsOneByOne::LoadingTime)
      .Field("numberOfObjectsToActivate", &EnableObjectsOneByOne::numberOfObjectsToActivate)
      .Field("waitTIme", &EnableObjectsOneByOne::waitTIme);
}

void EnableObjectsOneByOne::OnEnable() {
  numberOfObjectsToActivate = static_cast<std::int32_t>(objectsTorender.size());
  if (numberOfObjectsToActivate == 0) return;  // nothing to show (and no division by zero)
  // With the default 4 s and eight objects, each wait is 0.5 s and the last object appears after
  // about 4 s.
  waitTIme = LoadingTime / static_cast<float>(numberOfObjectsToActivate);
  StartRoutine(OneByOne());
}

pd::Routine EnableObjectsOneByOne::OneByOne() {
  for (const auto& object : objectsTorender) {
    co_await pd::WaitSeconds(waitTIme);
    if (object) object->SetActive(true);
  }
}

}  // namespace pindrelle
