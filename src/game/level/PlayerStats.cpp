// The level's referee: balls, win or loss, the end of the level, the money of a win and the
// level's analytics.
#include "level/PlayerStats.h"

#include "audio/SoundManager.h"
#include "canvas/LevelScore.h"
#include "canvas/Points.h"
#include "canvas/ScoreCounter.h"
#include "common/Saturating.h"
#include "common/StoredKeys.h"
#include "level/LevelWon.h"
#include "level/LossOccasion.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/UiText.h"
#include "platform/World.h"
#include "shot/BallContorller.h"

namespace pindrelle {

namespace {
constexpr pd::Vec3 kOutOfViewShift{2000.0f, 0.0f, 0.0f};  // MoveMiscObjects pushes this far

// Analytics go out only for an installation from the store.
bool SendsAnalytics() { return pd::Application::IsStoreInstall(); }
}  // namespace

void PlayerStats::Describe(pd::Fields<PlayerStats>& f) {
  f.Field("numberOfBalls", &PlayerStats::numberOfBalls, pd::Between<std::int32_t>(1, 99));
  f.Property<std::int32_t>("currentNumberOfBalls", [](const PlayerStats& p) { return p.currentNumberOfBalls(); });
  f.Property<std::int32_t>("currentNumberOfBallsLeft",
                           [](const PlayerStats& p) { return p.currentNumberOfBallsLeft(); });
  f.Property<bool>(
      "haveWon", [](const PlayerStats& p) { return p.haveWon(); }, [](PlayerStats& p, bool won) { p.SetHaveWon(won); });
  f.Property<bool>(
      "haveLost", [](const PlayerStats& p) { return p.haveLost(); },
      [](PlayerStats& p, bool lost) { p.SetHaveLost(lost); });
  f.Static("currentLevelName", &currentLevelName);
  f.Field("extraBalls", &PlayerStats::extraBalls, pd::Between<std::int32_t>(0, 99))
      .Field("_thisSceneHighScore", &PlayerStats::_thisSceneHighScore)
      .Field("gameOverUI", &PlayerStats::gameOverUI)
      .Field("gameWonUI", &PlayerStats::gameWonUI)
      .Field("gamePausedUI", &PlayerStats::gamePausedUI)
      .Field("popupPanel", &PlayerStats::popupPanel)
      .Field("miscObjectsToDeactivate", &PlayerStats::miscObjectsToDeactivate)
      .Field("miscObjectsToMove", &PlayerStats::miscObjectsToMove)
      .Field("lossInterstitial", &PlayerStats::lossInterstitial)
      .Field("lw", &PlayerStats::lw)
      .Field("victoryAnimator", &PlayerStats::victoryAnimator)
      .Field("defeatAnimator", &PlayerStats::defeatAnimator)
      .Field("mainParametersTosendWithAnalytics", &PlayerStats::mainParametersTosendWithAnalytics);
  f.Operation("UseBalls", &PlayerStats::UseBalls)
      .Operation("BallStopped", &PlayerStats::BallStopped)
      .Operation("GameOver", &PlayerStats::GameOver)
      .Operation("GameWon", &PlayerStats::GameWon)
      .Operation("addBalls", &PlayerStats::addBalls)
      .Operation("DeactivateMiscObjects", &PlayerStats::DeactivateMiscObjects)
      .Operation("ActivateMiscObjects", &PlayerStats::ActivateMiscObjects)
      .Operation("MoveMiscObjects", &PlayerStats::MoveMiscObjects)
      .Operation("GotGemsAnimationEffect", &PlayerStats::GotGemsAnimationEffect)
      .Operation("ShowWin", &PlayerStats::ShowWin);
}

// --- Wake: before any behaviour of the level starts ---

void PlayerStats::OnWake() {
  haveWon_ = haveLost_ = false;
  if (auto* panel = popupPanel.Get()) panel->SetActive(true);
  currentLevelName = pd::Scenes::ActiveName();
  _thisSceneHighScore = Read(HighScoreKeyOf(currentLevelName));
  lossInterstitial = Object().GetComponent<LossOccasion>();
  ResetLevelState();
  if (!lw) FindLevelWon();
  LabelMoreBallsButtons();
  currentNumberOfBallsLeft_ = currentNumberOfBalls_;
  StartRoutine(ActivatePanels());
  TakePanelAnimators();
  mainParametersTosendWithAnalytics = {{"timeSinceStart", static_cast<float>(pd::Time::RealTimeSinceStart())}};
  SendLevelStart();
}

void PlayerStats::ResetLevelState() {
  currentNumberOfBalls_ = numberOfBalls;
  pd::Time::SetTimeScale(1.0f);
  Points::hitsInARow = 0;
}

// The more-balls buttons say what one reward adds.
void PlayerStats::LabelMoreBallsButtons() const {
  const std::string label = "+" + std::to_string(extraBalls) + " BALLS";
  const std::pair<const pd::Ref<pd::SceneObject>*, const char*> buttons[] = {
      {&gamePausedUI, "Card/MoreBallsButton/Label"}, {&gameOverUI, "Card/Buttons/MoreBallsButton/Label"}};
  for (const auto& [panel, path] : buttons)
    if (const pd::SceneObject* shown = panel->Get())
      if (pd::SceneObject* labelObject = shown->FindChild(path))
        if (auto* text = labelObject->GetComponent<pd::Text>()) text->text = label;
}

// The won panel starts inactive, so inactive objects count.
void PlayerStats::FindLevelWon() { lw = pd::FindOfType<LevelWon>(true); }

void PlayerStats::TakePanelAnimators() {
  const pd::SceneObject* wonPanel = gameWonUI.Get();
  const pd::SceneObject* lostPanel = gameOverUI.Get();
  victoryAnimator = wonPanel ? wonPanel->GetComponent<pd::Animator>() : nullptr;
  defeatAnimator = lostPanel ? lostPanel->GetComponent<pd::Animator>() : nullptr;
}

void PlayerStats::SendLevelStart() {
  if (SendsAnalytics()) pd::Analytics::Installed().LevelStart(currentLevelName, mainParametersTosendWithAnalytics);
}

// The panels wait in the scene inactive and out of view; they come on one after another.
pd::Routine PlayerStats::ActivatePanels() {
  co_await pd::WaitSeconds(0.5);
  if (auto* panel = gamePausedUI.Get()) panel->SetActive(true);
  co_await pd::WaitSeconds(0.1);
  if (auto* panel = gameWonUI.Get()) panel->SetActive(true);
  co_await pd::WaitSeconds(0.1);
  if (auto* panel = gameOverUI.Get()) panel->SetActive(true);
}

// --- Balls ---

void PlayerStats::UseBalls(int ballsUsed) { currentNumberOfBalls_ = SaturatingSub(currentNumberOfBalls_, ballsUsed); }

void PlayerStats::BallStopped() { currentNumberOfBallsLeft_ = SaturatingSub(currentNumberOfBallsLeft_, 1); }

void PlayerStats::addBalls() {
  currentNumberOfBalls_ = SaturatingAdd(currentNumberOfBalls_, extraBalls);
  currentNumberOfBallsLeft_ = SaturatingAdd(currentNumberOfBallsLeft_, 1);
}

// --- Loss and win: whichever comes first locks the other out ---

// Runs again in full when called again after play went on past a loss.
void PlayerStats::GameOver() {
  if (haveWon_) return;
  haveLost_ = true;
  BallContorller::canYouStartAiming = false;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayDefeatSound();
  DeactivateMiscObjects();
  StartRoutine(EndLevel(false));
  if (LossOccasion* interstitial = lossInterstitial.Get())
    interstitial->ShowInterstitialOnLoss();
  else
    pd::Log::Warning("PlayerStats on " + Object().Name() + ": no OnLossInterstitial beside it to count the loss");
  if (SendsAnalytics()) pd::Analytics::Installed().LevelFailed(currentLevelName, mainParametersTosendWithAnalytics);
}

void PlayerStats::GameWon() {
  if (haveLost_) return;
  haveWon_ = true;
  LevelScore::settled = true;
  ScoreCounter::UpdateBounceCount();  // the HUD shows the settled score, bonus included
  StartRoutine(EndLevel(true));
  BallContorller::canYouStartAiming = false;
  DeactivateMiscObjects();
  {
    // The win's stored values (total, high score, next lock, money) go in as one.
    const StoredTogether together;
    if (LevelWon* settlement = lw.Get())
      settlement->HandleLevelWon();
    else
      pd::Log::Warning("PlayerStats on " + Object().Name() + ": no LevelWon to settle the win");
    PayMoneyOfWin();
  }
  mainParametersTosendWithAnalytics["BallsLeft"] = currentNumberOfBalls_;
  if (SendsAnalytics()) {
    pd::Analytics::Installed().LevelComplete(currentLevelName, mainParametersTosendWithAnalytics);
    pd::Analytics::Installed().CustomEvent(currentLevelName + " Completed");
  }
}

// Compared with the high score read at wake, not the one the settlement has just stored: a
// first win pays the whole score, a later win only the improvement.
void PlayerStats::PayMoneyOfWin() const {
  std::int32_t money = Read(kPlayerCurrentMoney);
  if (LevelScore::score >= _thisSceneHighScore)
    money = SaturatingAdd(money, SaturatingSub(LevelScore::score, _thisSceneHighScore));
  Write(kPlayerCurrentMoney, money);
}

void PlayerStats::ShowWin() { StartRoutine(EndLevel(true)); }

// Win: fast forward 1.5 s of real time, then the won panel's two animations 2 s of game time
// apart. Loss: 1 s of game time at double speed, then the lost panel likewise.
pd::Routine PlayerStats::EndLevel(bool won) {
  EndAimInProgress();
  if (won) {
    pd::Time::SetTimeScale(4.0f);
    co_await pd::WaitRealSeconds(1.5);
    pd::Time::SetTimeScale(1.0f);
    ShowPanel(gameWonUI);
    FireTrigger(victoryAnimator, "ShowFirstAnimation");
    co_await pd::WaitSeconds(2.0);
    FireTrigger(victoryAnimator, "ShowSecondAnimation");
  } else {
    pd::Time::SetTimeScale(2.0f);
    co_await pd::WaitSeconds(1.0);
    pd::Time::SetTimeScale(1.0f);
    if (!haveWon_) ShowPanel(gameOverUI);
    FireTrigger(defeatAnimator, "StartFirstAnimation");
    co_await pd::WaitSeconds(2.0);
    FireTrigger(defeatAnimator, "StartSecondAnimation");
  }
}

void PlayerStats::EndAimInProgress() const {
  auto* controller = Object().GetComponent<BallContorller>();
  if (!controller) controller = pd::FindOfType<BallContorller>();
  if (controller) controller->ThingsToDoOnRelease();
}

void PlayerStats::ShowPanel(const pd::Ref<pd::SceneObject>& panel) const {
  if (auto* shown = panel.Get()) shown->GetTransform().SetLocalPosition(kEndPanelShown);
}

void PlayerStats::FireTrigger(const pd::Ref<pd::Animator>& animator, const char* trigger) const {
  if (auto* target = animator.Get()) target->SetTrigger(trigger);
}

// --- Scene objects around the panels ---

void PlayerStats::DeactivateMiscObjects() {
  for (const auto& object : miscObjectsToDeactivate)
    if (auto* target = object.Get()) target->SetActive(false);
}

void PlayerStats::ActivateMiscObjects() {
  for (const auto& object : miscObjectsToDeactivate)
    if (auto* target = object.Get()) target->SetActive(true);
}

void PlayerStats::MoveMiscObjects() {
  for (const auto& object : miscObjectsToMove) {
    if (!object) continue;
    pd::Transform& t = object->GetTransform();
    t.SetPosition(t.Position() + kOutOfViewShift);
  }
}

void PlayerStats::GotGemsAnimationEffect() {
  FireTrigger(victoryAnimator, "GotThreeGemsTrigger");
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayGotThreeGems();
}

// --- Application events ---

void PlayerStats::OnPause(bool paused) {
  if (SendsAnalytics()) pd::Analytics::Installed().CustomEvent(paused ? "gameWasMinimized" : "gameWasMaximized");
}

void PlayerStats::OnQuit() {
  if (SendsAnalytics())
    pd::Analytics::Installed().CustomEvent("quitWithing" + currentLevelName, mainParametersTosendWithAnalytics);
}

}  // namespace pindrelle
