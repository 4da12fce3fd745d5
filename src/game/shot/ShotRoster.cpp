// The shot/ behaviours the scene files may name, one line each.
#include "GameTypes.h"
#include "platform/Fields.h"
#include "shot/BallContorller.h"
#include "shot/BallCounter.h"
#include "shot/BallMotor.h"
#include "shot/ChooseThisColor.h"
#include "shot/ExplosionBallParticleMotor.h"
#include "shot/SpawnBall.h"
#include "shot/TubeSizeController.h"

namespace pindrelle {

// Registers the types one after another with the platform, each through the descriptor TypeOf
// gives for its class. It keeps no state; a behaviour added to this folder needs its own line here
// before scene files can name it.
void RegisterShotTypes() {
  pd::RegisterType(pd::TypeOf<BallContorller>());
  pd::RegisterType(pd::TypeOf<SpawnBall>());
  pd::RegisterType(pd::TypeOf<BallCounter>());
  pd::RegisterType(pd::TypeOf<TubeSizeController>());
  pd::RegisterType(pd::TypeOf<BallMotor>());
  pd::RegisterType(pd::TypeOf<ExplosionBallParticleMotor>());
  pd::RegisterType(pd::TypeOf<ChooseThisColor>());
}

}  // namespace pindrelle
