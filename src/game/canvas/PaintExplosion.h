#pragma once
// The burst of an explosion obstacle: when a launched ball touches the obstacle, small paint
// balls leave its centre one after another and fly off in random directions.
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace pindrelle {

class PaintExplosion : public pd::BehaviourOf<PaintExplosion> {
 public:
  static constexpr const char* kTypeName = "PaintExplosion";

  /// Paint-ball templates to choose from, one per paint colour (each tagged "ExplosionBall").
  std::vector<pd::Ref<pd::SceneObject>> explosionParticles;
  /// Paint balls per explosion; 0 or less sends none.
  std::int32_t amountOfBallParticles = 0;

  /// Starts one explosion: a paint ball every 0.1 s of game time, amountOfBallParticles in all.
  /// Several explosions of one obstacle run side by side.
  void TriggerExplosion();

  /// Every field of the data model and the public operation.
  static void Describe(pd::Fields<PaintExplosion>& f);

 private:
  pd::Routine Explode();  // one paint ball per 0.1 s of game time
  void SendPaintBall();
  const pd::SceneObject* ChooseTemplate() const;
};

}  // namespace pindrelle
