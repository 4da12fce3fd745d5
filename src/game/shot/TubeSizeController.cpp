#include "shot/TubeSizeController.h"

#include <algorithm>

#include "common/BallSupply.h"
#include "platform/Log.h"

namespace pindrelle {

namespace {
// The share of its length the tube keeps with every ball used.
constexpr float kLengthKept = 0.15f;
// The piece slides right by this much per unit of length taken off.
constexpr float kSlidePerLengthLost = 1.5f;
}  // namespace

void TubeSizeController::Describe(pd::Fields<TubeSizeController>& f) {
  f.Field("playerStats", &TubeSizeController::playerStats)
      .Field("TubePartToScale", &TubeSizeController::TubePartToScale)
      .Field("numberOfBallsAtBeginning", &TubeSizeController::numberOfBallsAtBeginning)
      .Field("numberForBallNumberCheck", &TubeSizeController::numberForBallNumberCheck)
      .Field("startingTubeLength", &TubeSizeController::startingTubeLength)
      .Field("subtractorOfTubeSize", &TubeSizeController::subtractorOfTubeSize)
      .Field("ySize", &TubeSizeController::ySize)
      .Field("startingXPositionOfTubeToScale", &TubeSizeController::startingXPositionOfTubeToScale);
}

void TubeSizeController::OnStart() {
  // OnFrame makes the same test, so a missing reference leaves the piece untouched instead of
  // failing on every frame.
  if (!playerStats || !TubePartToScale) {
    pd::Log::Warning("TubeSizeController on " + Object().Name() + ": playerStats or TubePartToScale not set");
    return;
  }
  // Both counts start equal, so no resize happens until the count really changes.
  numberOfBallsAtBeginning = numberForBallNumberCheck = playerStats->currentNumberOfBalls();
  const pd::Transform& piece = TubePartToScale->GetTransform();
  startingTubeLength = piece.LocalScale().x;
  // NOTE: a level that starts without balls has no length per ball; its tube then never changes.
  subtractorOfTubeSize = numberOfBallsAtBeginning > 0 ? (startingTubeLength - kLengthKept * startingTubeLength) /
                                                            static_cast<float>(numberOfBallsAtBeginning)
                                                      : 0.0f;
  ySize = piece.LocalScale().y;
  startingXPositionOfTubeToScale = piece.LocalPosition().x;
}

void TubeSizeController::OnFrame() {
  if (!playerStats || !TubePartToScale) return;
  const int ballsLeft = playerStats->currentNumberOfBalls();
  if (ballsLeft != numberForBallNumberCheck) Resize(ballsLeft);
}

// A supply above the starting one shows a full tube: longer, the piece would slide off the
// screen's left edge (the ball row tells the count).
void TubeSizeController::Resize(int ballsLeft) {
  const int used = std::max(numberOfBallsAtBeginning - ballsLeft, 0);
  const float a = subtractorOfTubeSize * static_cast<float>(used);
  pd::Transform& piece = TubePartToScale->GetTransform();
  piece.SetLocalScale({startingTubeLength - a, ySize, 0.0f});
  piece.SetLocalPosition({startingXPositionOfTubeToScale + kSlidePerLengthLost * a, 0.0f, 0.0f});
  numberForBallNumberCheck = ballsLeft;
}

}  // namespace pindrelle
