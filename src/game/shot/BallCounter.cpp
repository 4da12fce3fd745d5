/*
 * Keeps a row of icon objects equal in number to the balls the level state reports. The start step
 * looks up that state and builds the row; each later update adds or removes only the difference,
 * refits the row and then handles the last-ball warning. Updates do nothing until the level state
 * has been found.
 */
#include "shot/BallCounter.h"

#include <string>

#include "audio/SoundManager.h"
#include "common/BallSupply.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace pindrelle {

void BallCounter::Describe(pd::Fields<BallCounter>& f) {
  f.Static("playerStats", &playerStats);
  f.Field("ballImage", &BallCounter::ballImage)
      .Field("grid", &BallCounter::grid)
      .Field("lastBallIndicator", &BallCounter::lastBallIndicator)
      .Field("balls", &BallCounter::balls)
      .Field("iconsShownAtMost", &BallCounter::iconsShownAtMost)
      .Field("countLabel", &BallCounter::countLabel);
  f.Operation("UpdateBallCount", &BallCounter::UpdateBallCount);
}

void BallCounter::OnStart() {
  balls = {};
  pd::SceneObject* controller = pd::FindWithTag("GameController");
  playerStats = controller ? controller->GetComponent<BallSupply>() : nullptr;
  if (playerStats) AddIcons(playerStats->currentNumberOfBalls());
  FitRow(static_cast<int>(balls.size()));
}

void BallCounter::UpdateBallCount() {
  if (!playerStats) return;
  const int count = playerStats->currentNumberOfBalls();
  const int size = static_cast<int>(balls.size());
  if (count < size) {
    // With 5 icons and 3 balls left, the icons at indexes 3 and 4 go. A negative count becomes 0,
    // since the cast to an unsigned index would make it huge.
    RemoveIconsFrom(count < 0 ? 0 : count);
  } else if (size < count) {
    AddIcons(count - size);
  }
  // Passes the icons actually made, so if AddIcons gave up, the label stays hidden.
  FitRow(static_cast<int>(balls.size()));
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
  for (std::size_t i = static_cast<std::size_t>(first); i < balls.size(); ++i)
    if (balls[i]) pd::Destroy(balls[i]->Object());
  balls.resize(static_cast<std::size_t>(first));
}

// Up to iconsShownAtMost balls every icon shows; a longer supply shows its first icon and
// "×N", the rest of the icons kept but hidden, so the grid places one cell only.
void BallCounter::FitRow(int count) {
  // With a limit of 5, 7 icons leave one visible beside "×7"; back at 5, all show again.
  const bool counted = iconsShownAtMost > 0 && count > iconsShownAtMost;
  for (std::size_t i = 0; i < balls.size(); ++i)
    if (balls[i]) balls[i]->Object().SetActive(!counted || i == 0);
  if (!countLabel) return;
  countLabel->Object().SetActive(counted);
  if (counted) countLabel->text = "\u00d7" + std::to_string(count);
}

// The sound plays on every call that finds one ball left, not just on the change to one.
void BallCounter::ShowLastBallIndicator(int count) {
  const bool lastBall = count == 1;
  if (lastBallIndicator) lastBallIndicator->SetActive(lastBall);
  if (!lastBall) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayLastBallSound();
}

}  // namespace pindrelle
