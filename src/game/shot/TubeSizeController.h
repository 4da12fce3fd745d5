#pragma once
// The tube beside the launch point: its piece shortens with every ball used and keeps 15 %
// of its length when the supply is empty; it is never longer than at the start.
#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace pindrelle {

class BallSupply;

class TubeSizeController : public pd::BehaviourOf<TubeSizeController> {
 public:
  static constexpr const char* kTypeName = "TubeSizeController";

  pd::Ref<BallSupply> playerStats;              ///< level state (set in the scene)
  pd::Ref<pd::SceneObject> TubePartToScale;     ///< the piece that shortens
  std::int32_t numberOfBallsAtBeginning = 0;    ///< balls not yet shot at start
  std::int32_t numberForBallNumberCheck = 0;    ///< ball count seen at the last resize
  float startingTubeLength = 0.0f;              ///< x scale of the piece at start
  float subtractorOfTubeSize = 0.0f;            ///< length taken off per ball used
  float ySize = 0.0f;                           ///< y scale of the piece at start
  float startingXPositionOfTubeToScale = 0.0f;  ///< local x of the piece at start

  void OnStart() override;
  void OnFrame() override;

  static void Describe(pd::Fields<TubeSizeController>& f);

 private:
  void Resize(int ballsLeft);
};

}  // namespace pindrelle
