#pragma once
// The run-wide choice of ball colour. Only the chosen number lives here for now; the choice
// buttons of the pause menu set it.
#include <cstdint>

#include "platform/Behaviour.h"

namespace pindrelle {

class ChooseThisColor : public pd::BehaviourOf<ChooseThisColor> {
 public:
  static constexpr const char* kTypeName = "ChooseThisColor";

  static inline std::int32_t chosenColorNumber = 0;  ///< colour of the balls to be spawned (0..7); 0 at launch, never stored

  static void Describe(pd::Fields<ChooseThisColor>& f) { f.Static("chosenColorNumber", &chosenColorNumber); }
};

}  // namespace pindrelle
