// The canvas/ behaviours the scene files may name, one line each.
#include "GameTypes.h"
#include "canvas/HideScorePreview.h"
#include "canvas/LevelScore.h"
#include "canvas/MoveAndFadeScorePopup.h"
#include "canvas/PaintExplosion.h"
#include "canvas/Points.h"
#include "canvas/ScoreCounter.h"
#include "canvas/ShowObjectPoints.h"
#include "platform/Fields.h"

namespace pindrelle {

// Hands the type of each listed canvas behaviour to the platform's registry, one call per type,
// and keeps no state of its own. BallBounces is not listed: it is abstract, so no object of
// exactly that type can exist.
void RegisterCanvasTypes() {
  pd::RegisterType(pd::TypeOf<Points>());
  pd::RegisterType(pd::TypeOf<LevelScore>());
  pd::RegisterType(pd::TypeOf<ScoreCounter>());
  pd::RegisterType(pd::TypeOf<MoveAndFadeScorePopup>());
  pd::RegisterType(pd::TypeOf<HideScorePreview>());
  pd::RegisterType(pd::TypeOf<ShowObjectPoints>());
  pd::RegisterType(pd::TypeOf<PaintExplosion>());
}

}  // namespace pindrelle
