#include "level/GOSButtons.h"

#include <functional>
#include <memory>

#include "audio/SoundManager.h"
#include "common/StoreAnalytics.h"
#include "common/StoredKeys.h"
#include "level/PlayerStats.h"
#include "platform/Application.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "shot/BallContorller.h"
#include "shot/BallCounter.h"

namespace pindrelle {

namespace {
constexpr int kMenuBuildIndex = 1;
constexpr int kShopBuildIndex = 3;
constexpr int kFirstLevelBuildIndex = 4;     // level n sits at build index n + 3
constexpr float kActivationProgress = 0.8f;  // a held load is let through once this far
constexpr pd::Vec3 kOutOfView{2000.0f, 0.0f, 0.0f};
}  // namespace

void GOSButtons::Describe(pd::Fields<GOSButtons>& f) {
  f.Field("loadingScreen", &GOSButtons::loadingScreen)
      .Field("bc", &GOSButtons::bc)
      .Field("playerStats", &GOSButtons::playerStats)
      .Field("levelName", &GOSButtons::levelName)
      .Field("analyticsDataToSend", &GOSButtons::analyticsDataToSend);
  f.Operation("RetryButton", &GOSButtons::RetryButton)
      .Operation("NextLevelButton", &GOSButtons::NextLevelButton)
      .Operation("LoadStore", &GOSButtons::LoadStore)
      .Operation("MenuButton", &GOSButtons::MenuButton)
      .Operation("GetMoreBalls", &GOSButtons::GetMoreBalls);
}

void GOSButtons::OnStart() {
  loadingScreen = pd::FindOfType<Curtain>();
  playerStats = pd::FindOfType<PlayerStats>();
  levelName = pd::Scenes::ActiveName();
  analyticsDataToSend = {{"LevelName", levelName}, {"Time", pd::Analytics::Installed().ElapsedSessionTime()}};
}

// --- Scene changes ---

void GOSButtons::RetryButton() {
  SoundManager::PlayButtonClickIfAny();
  StartRoutine(Reload());
  if (loadingScreen) loadingScreen->CLoseTheCurtain();
  SendStoreEvent("retryWasClicked", analyticsDataToSend);
}

// The build index minus 3 is the number of the level just played, under the build order.
void GOSButtons::NextLevelButton() {
  SoundManager::PlayButtonClickIfAny();
  const int index = pd::Scenes::ActiveIndex();
  StartRoutine(ChangeScene(index + 1));
  Write(LevelLockKey(index - (kFirstLevelBuildIndex - 1)), 1);
  SendStoreEvent("nextLevelButtonWasClicked", analyticsDataToSend);
}

void GOSButtons::LoadStore() {
  SoundManager::PlayButtonClickIfAny();
  StartRoutine(ChangeScene(kShopBuildIndex));
}

void GOSButtons::MenuButton() {
  SoundManager::PlayButtonClickIfAny();
  StartRoutine(ChangeScene(kMenuBuildIndex));
  if (pd::Application::IsStoreInstall()) pd::Analytics::Installed().LevelQuit(levelName, analyticsDataToSend);
}

// Real time, so a paused game (time scale 0) still leaves.
pd::Routine GOSButtons::ChangeScene(int buildIndex) {
  if (loadingScreen) loadingScreen->CLoseTheCurtain();
  co_await pd::WaitRealSeconds(kLoadDelaySeconds);
  const std::shared_ptr<pd::Scenes::Loading> loading = pd::Scenes::LoadInBackground(buildIndex);
  loading->AllowActivation(false);
  const std::function<bool()> done = [loading] {
    if (loading->Progress() / kActivationProgress >= 1.0f) loading->AllowActivation(true);
    return loading->IsDone();
  };
  co_await pd::WaitUntil(done);
}

// Normal speed first, so the game-time wait lasts 1.15 s even from a sped-up or paused level.
pd::Routine GOSButtons::Reload() {
  pd::Time::SetTimeScale(1.0f);
  co_await pd::WaitSeconds(kLoadDelaySeconds);
  pd::Scenes::LoadInBackground(pd::Scenes::ActiveIndex());
}

// --- More balls, from the lost panel or the paused one ---

void GOSButtons::GetMoreBalls() {
  SoundManager::PlayButtonClickIfAny();
  if (playerStats) {
    HidePanel(playerStats->gameOverUI.Get());
    HidePanel(playerStats->gamePausedUI.Get());
  }
  pd::Time::SetTimeScale(1.0f);
  if (playerStats) playerStats->addBalls();
  if (bc) bc->UpdateBallCount();
  // After a loss the level goes back in play, as the loss sequence found it.
  if (playerStats && playerStats->haveLost()) {
    playerStats->ActivateMiscObjects();
    BallContorller::canYouStartAiming = true;
    playerStats->SetHaveLost(false);
    playerStats->SetHaveWon(false);
  }
}

void GOSButtons::HidePanel(pd::SceneObject* panel) const {
  if (panel) panel->GetTransform().SetLocalPosition(kOutOfView);
}

}  // namespace pindrelle
