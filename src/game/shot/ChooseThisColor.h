#pragma once
// A colour choice button of the pause menu: records the chosen colour in the run-wide static
// and has the spawner switch to the ball of that colour. The chosen colour's button stays
// disabled; the others come back at the next pointer release.
#include <cstdint>
#include <string>

#include "platform/Behaviour.h"

namespace pindrelle {

class SpawnBall;

/// The colour number a choice button's name carries: "Color3(Clone)" gives 3; 0 when the
/// rest is not a number.
std::int32_t ColorNumberOfName(const std::string& name);

class ChooseThisColor : public pd::BehaviourOf<ChooseThisColor> {
 public:
  static constexpr const char* kTypeName = "ChooseThisColor";

  static inline std::int32_t chosenColorNumber = 0;  ///< colour of the balls to be spawned (0..7); 0 at launch, never stored

  std::int32_t numberOfThisObject = 0;  ///< this button's colour
  std::string nameNumber;               ///< the same number as text, from the object's name
  pd::Ref<SpawnBall> _spawnBall;

  static void Describe(pd::Fields<ChooseThisColor>& f);

  /// Finds the spawner, reads the colour from the name, shows the chosen colour as selected.
  void OnStart() override;
  /// After a pointer release, a button that is not the chosen colour is pressable again.
  void OnFrame() override;

  /// Chooses this colour for the next balls.
  void UseThisColor();

 private:
  void SetFirstButtonInteractable(bool interactable);
};

}  // namespace pindrelle
