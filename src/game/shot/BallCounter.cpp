/*
 * Keeps a row of icons as long as the number of balls left by adding or removing only the
 * difference. OnStart finds the level state through its tagged object and fills the row. After
 * that nothing is polled, so UpdateBallCount has to be called whenever the count changes.
 */
#include "shot/BallCounter.h"

#include "audio/SoundManager.h"
#include "level/PlayerStats.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace pindrelle {

void BallCounter::Describe(pd::Fields<BallCounter>& f) {
  f.Static("playerStats", &playerStats);
  f.Field("ballImage", &BallCounter::ballImage)
      .Field("grid", &BallCounter::grid)
      .Field("lastBallIndicator", &BallCounter::lastBallIndicator)
      .Field("balls", &BallCounter::balls);
  f.Operation("UpdateBallCount", &BallCounter::UpdateBallCount);
}

void BallCounter::OnStart() {
  balls = {};
  pd::SceneObject* controller = pd::FindWithTag("GameController");
  playerStats = controller ? controller->GetComponent<PlayerStats>() : nullptr;
  if (playerStats) AddIcons(playerStats->currentNumberOfBalls());
}

void BallCounter::UpdateBallCount() {
  if (!playerStats) return;
  const int count = playerStats->currentNumberOfBalls();
  const int size = static_cast<int>(balls.size());
  if (count < size) {
    // With 5 icons and 3 balls left, icons 3 and 4 go. A negative count is raised to 0, since
    // RemoveIconsFrom converts it to an unsigned index.
    RemoveIconsFrom(count < 0 ? 0 : count);
  } else if (size < count) {
    AddIcons(count - size);
  }
  ShowLastBallIndicator(count);
}

void BallCounter::AddIcons(int count) {
  if (count > 0 && (!ballImage || !grid)) {
    pd::Log::Warning("BallCounter on " + Object().Name() + ": no ballImage or grid, the ball icons are not shown");
    return;
  }
  for (int i = 0; i < count; ++i) {
    pd::SceneObject& icon = pd::Instantiate(ballImage->Object(), grid->Object());
    balls.emplace_back(icon.GetComponent<pd::Image>());
  }
}

void BallCounter::RemoveIconsFrom(int first) {
  // Destroying comes before the resize, which drops the references needed to reach the icons.
  for (std::size_t i = static_cast<std::size_t>(first); i < balls.size(); ++i)
    if (balls[i]) pd::Destroy(balls[i]->Object());
  balls.resize(static_cast<std::size_t>(first));
}

// The sound plays at each update that finds one ball left.
void BallCounter::ShowLastBallIndicator(int count) {
  const bool lastBall = count == 1;
  if (lastBallIndicator) lastBallIndicator->SetActive(lastBall);
  if (!lastBall) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayLastBallSound();
}

}  // namespace pindrelle
