#pragma once
// Shows a list of objects one after the other, spread evenly over a set time of game time,
// every time its object is activated (objects already shown stay shown).
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

namespace pindrelle {

class EnableObjectsOneByOne : public pd::BehaviourOf<EnableObjectsOneByOne> {
 public:
  static constexpr const char* kTypeName = "EnableObjectsOneByOne";

  std::vector<pd::Ref<pd::SceneObject>> objectsTorender;  ///< in the order they appear; start hidden (set in the scene)
  float LoadingTime = 4.0f;                               ///< game seconds over which they all appear
  std::int32_t numberOfObjectsToActivate = 0;             ///< the number of objects, taken at each activation
  float waitTIme = 0.0f;                                  ///< game seconds before each object

  static void Describe(pd::Fields<EnableObjectsOneByOne>& f);

  /// Takes the count and the wait, and starts showing the objects.
  void OnEnable() override;

 private:
  pd::Routine OneByOne();
};

}  // namespace pindrelle
