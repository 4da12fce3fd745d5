/*
 * Turns a finished aim into a launched ball. Start-up and each colour change pick a template by
 * the chosen colour number and set the drawing order of its trail. A shot then writes direction,
 * spin and power to the statics, poses the template itself and copies it into the scene. The
 * statics must be written before the copy, because LaunchCopy reads moveDirection.
 */
#include "shot/SpawnBall.h"

#include <string>

#include "common/BallSupply.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "shot/BallCounter.h"
#include "shot/ChooseThisColor.h"

namespace pindrelle {

void SpawnBall::Describe(pd::Fields<SpawnBall>& f) {
  f.Field("BallList", &SpawnBall::BallList)
      .Field("ballCounter", &SpawnBall::ballCounter)
      .Field("startingPoint", &SpawnBall::startingPoint);
  f.Static("ball", &ball).Static("moveDirection", &moveDirection).Static("spin", &spin).Static("power", &power);
  f.Field("playerStats", &SpawnBall::playerStats)
      .Field("bc", &SpawnBall::bc)
      .Field("currentBall", &SpawnBall::currentBall)
      .Field("trailRenderer", &SpawnBall::trailRenderer)
      .Field("trailLayerOrder", &SpawnBall::trailLayerOrder);
  f.Operation("ChangeChosenColor", &SpawnBall::ChangeChosenColor);
}

void SpawnBall::OnStart() {
  bc = ballCounter ? ballCounter->GetComponent<BallCounter>() : nullptr;
  pd::SceneObject* controller = pd::FindWithTag("GameController");
  playerStats = controller ? controller->GetComponent<BallSupply>() : nullptr;
  ball = ChosenTemplate();
  SetTrailOrderOf(ball);
  // Remembered so that a later ChangeChosenColor with the same colour returns early and leaves the
  // order alone.
  currentBall = ball;
}

void SpawnBall::ChangeChosenColor() {
  ball = ChosenTemplate();
  if (ball == currentBall) return;
  // From the default 6, the first real change gives the new template's trail 7, the next one 8.
  ++trailLayerOrder;
  SetTrailOrderOf(ball);
  currentBall = ball;
}

pd::Ref<pd::SceneObject> SpawnBall::ChosenTemplate() const {
  const int number = ChooseThisColor::chosenColorNumber;
  if (number >= 0 && static_cast<std::size_t>(number) < BallList.size()) return BallList[static_cast<std::size_t>(number)];
  // A colour the level has no ball for falls back to the first colour rather than failing the level.
  pd::Log::Warning("SpawnBall on " + Object().Name() + ": colour " + std::to_string(number) +
                   " is not in BallList (" + std::to_string(BallList.size()) + " templates); using colour 0");
  return BallList.empty() ? pd::Ref<pd::SceneObject>() : BallList.front();
}

void SpawnBall::SetTrailOrderOf(const pd::Ref<pd::SceneObject>& ballTemplate) {
  trailRenderer = ballTemplate ? ballTemplate->GetComponentInChildren<pd::TrailRenderer>(true) : nullptr;
  if (trailRenderer) trailRenderer->sortingOrder = trailLayerOrder;
}

void SpawnBall::SpawnTheBall(pd::Vec2 directionOfPointer, float torque, float force) {
  if (ball && playerStats && playerStats->currentNumberOfBalls() > 0) {
    // The ball flies against the pull: a drag of (0, -2) gives a direction of (0, 2).
    moveDirection = -directionOfPointer;
    spin = torque;
    power = force;
    LaunchCopy();
    playerStats->UseBalls(1);
  }
  if (bc) bc->UpdateBallCount();
}

void SpawnBall::LaunchCopy() {
  pd::Transform& pose = ball->GetTransform();
  // The template is turned and placed before copying, so the new ball starts in this pose; without
  // a startingPoint it keeps the template's position.
  pose.SetUp(moveDirection);
  if (startingPoint) pose.SetPosition(startingPoint->GetTransform().Position());
  pd::Instantiate(*ball);
}

}  // namespace pindrelle
