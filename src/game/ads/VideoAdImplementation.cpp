#include "ads/VideoAdImplementation.h"

#include "canvas/LevelScore.h"
#include "common/Saturating.h"
#include "common/StoredKeys.h"
#include "level/GOSButtons.h"
#include "level/LevelWon.h"
#include "level/PlayerStats.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "playerdata/GemGrant.h"
#include "playerdata/GemManager.h"
#include "shot/BallContorller.h"
#include "shot/BallCounter.h"
#include "social/NotifyPlayerMessage.h"

namespace pindrelle {

namespace {
constexpr pd::Vec3 kPanelOutOfView{2000.0f, 0.0f, 0.0f};
constexpr const char* kFailedWarning = "The ad did not finish due to an error.";
// Told to the player when the video of a reward they asked for ends early: the reward waits.
constexpr const char* kNotFinishedMessage = "The video did not finish.\nNo reward, and nothing was spent.";

// The counter is looked up at each call, and a scene without one is left alone. Both ball rewards
// call this after addBalls, so the counter updates from the new number.
void RefreshBallCounter() {
  if (BallCounter* counter = pd::FindOfType<BallCounter>()) counter->UpdateBallCount();
}
}  // namespace

void VideoAdImplementation::Describe(pd::Fields<VideoAdImplementation>& f) {
  f.Field("gos", &VideoAdImplementation::gos)
      .Field("playerStats", &VideoAdImplementation::playerStats)
      .Field("_levelScore", &VideoAdImplementation::_levelScore)
      .Field("_gemManager", &VideoAdImplementation::_gemManager)
      .Field("lw", &VideoAdImplementation::lw)
      .Field("buttonClicked", &VideoAdImplementation::buttonClicked)
      .Field("moneyIncreaseAmount", &VideoAdImplementation::moneyIncreaseAmount)
      .Field("hasInitialisedIncrease", &VideoAdImplementation::hasInitialisedIncrease)
      .Field("gemIncreseAmount", &VideoAdImplementation::gemIncreseAmount)
      .Field("gameId", &VideoAdImplementation::gameId)
      .Field("boostOnWinBtn", &VideoAdImplementation::boostOnWinBtn)
      .Field("ballOnPauseBtn", &VideoAdImplementation::ballOnPauseBtn)
      .Field("ballOnLostBtn", &VideoAdImplementation::ballOnLostBtn)
      .Field("skipOnLostBtn", &VideoAdImplementation::skipOnLostBtn)
      .Field("gemsOnHSBtn", &VideoAdImplementation::gemsOnHSBtn)
      .Field("boostOnWinAd", &VideoAdImplementation::boostOnWinAd)
      .Field("ballOnPauseAd", &VideoAdImplementation::ballOnPauseAd)
      .Field("ballOnLostAd", &VideoAdImplementation::ballOnLostAd)
      .Field("skipOnLostAd", &VideoAdImplementation::skipOnLostAd)
      .Field("gemsOnHS", &VideoAdImplementation::gemsOnHS);
  f.Operation("HandleExtraBallOnLoss", &VideoAdImplementation::HandleExtraBallOnLoss)
      .Operation("HandleExtraBallOnPause", &VideoAdImplementation::HandleExtraBallOnPause)
      .Operation("SkipLevelOnLoss", &VideoAdImplementation::SkipLevelOnLoss)
      .Operation("BoostScoreOnWin", &VideoAdImplementation::BoostScoreOnWin)
      .Operation("ExtraGemsOnHighScore", &VideoAdImplementation::ExtraGemsOnHighScore)
      .Operation("RewardTheuser", &VideoAdImplementation::RewardTheuser);
}

// The listener goes with this behaviour: a video that ends after the level is gone calls nothing.
void VideoAdImplementation::OnStart() {
  _gemManager = pd::FindOfType<GemManager>();
  if (pd::SceneObject* controller = pd::FindWithTag("GameController"))
    playerStats = controller->GetComponent<PlayerStats>();
  gos = Object().GetComponent<GOSButtons>();
  _levelScore = pd::FindOfType<LevelScore>();
  pd::VideoAds::Installed().AddListener(*this, Life());
  if (gameId.empty()) gameId = pd::Settings::Text("videoAdGameId", "");
  pd::VideoAds::Installed().Initialize(gameId);
  hasInitialisedIncrease = false;
}

void VideoAdImplementation::HandleExtraBallOnLoss(bool watchAd) { Ask(kBallsOnLoss, watchAd); }
void VideoAdImplementation::HandleExtraBallOnPause(bool watchAd) { Ask(kBallsOnPause, watchAd); }
void VideoAdImplementation::SkipLevelOnLoss(bool watchAd) { Ask(kSkipLevel, watchAd); }
void VideoAdImplementation::BoostScoreOnWin(bool watchAd) { Ask(kBoost, watchAd); }
void VideoAdImplementation::ExtraGemsOnHighScore() { Ask(kGemsOnHighScore, true); }

void VideoAdImplementation::Ask(Reward reward, bool watchAd) {
  buttonClicked = reward;
  if (watchAd)
    pd::VideoAds::Installed().Show(*PlacementOf(reward));
  else
    RewardTheuser();
}

// Returns the address of the member itself, or null for kNone and unknown codes. Ask dereferences
// the result without a check, which holds because its callers pass only the five reward codes; a
// new code needs its case here too.
const std::string* VideoAdImplementation::PlacementOf(int reward) const {
  switch (reward) {
    case kBallsOnLoss:
      return &ballOnLostAd;
    case kBallsOnPause:
      return &ballOnPauseAd;
    case kSkipLevel:
      return &skipOnLostAd;
    case kBoost:
      return &boostOnWinAd;
    case kGemsOnHighScore:
      return &gemsOnHS;
    default:
      return nullptr;
  }
}

void VideoAdImplementation::OnAdReady(std::string_view placement) {
  const std::pair<const std::string*, const pd::Ref<pd::Button>*> buttons[] = {{&boostOnWinAd, &boostOnWinBtn},
                                                                               {&ballOnPauseAd, &ballOnPauseBtn},
                                                                               {&ballOnLostAd, &ballOnLostBtn},
                                                                               {&skipOnLostAd, &skipOnLostBtn},
                                                                               {&gemsOnHS, &gemsOnHSBtn}};
  // The loop goes on after a match, so two rewards that share a placement name both get their
  // buttons. Nothing in this class switches a button off again.
  for (const auto& [ad, button] : buttons)
    if (*ad == placement)
      if (pd::Button* b = button->Get()) b->interactable = true;
}

// Only the placement of the pending reward pays it; a skipped or failed video of it leaves the
// reward pending and tells the player so, and videos of other placements (other behaviours'
// rewards) change nothing here.
void VideoAdImplementation::OnAdFinished(std::string_view placement, pd::ShowResult result) {
  const std::string* asked = PlacementOf(buttonClicked);
  if (!asked || *asked != placement) return;
  if (result == pd::ShowResult::Failed) pd::Log::Warning(kFailedWarning);
  if (result == pd::ShowResult::Finished)
    RewardTheuser();
  else
    NotifyPlayerMessage::ShowMessageToPlayer(kNotFinishedMessage);
}

// A reward that settles or pays stores all it changes as one: a kill leaves all or none of
// it, so a replay never counts it twice.
void VideoAdImplementation::RewardTheuser() {
  const StoredTogether reward;
  switch (buttonClicked) {
    case kBallsOnLoss:
      BallsAfterLoss();
      return;
    case kBallsOnPause:
      BallsWhilePaused();
      break;
    case kSkipLevel:
      if (LevelScore* score = _levelScore.Get()) LevelScore::score = score->pointsNeededToFinishLevel;
      if (LevelWon* won = lw.Get()) won->HandleLevelWon();
      if (GOSButtons* buttons = gos.Get()) buttons->NextLevelButton();
      break;
    case kBoost:
      // The score the win settled (it no longer grows), which the won panel offered.
      if (!hasInitialisedIncrease) moneyIncreaseAmount = LevelScore::score;
      Write(kPlayerCurrentMoney, SaturatingAdd(Read(kPlayerCurrentMoney), moneyIncreaseAmount));
      if (LevelWon* won = lw.Get()) won->HandleLevelWon();
      if (GOSButtons* buttons = gos.Get()) buttons->NextLevelButton();
      hasInitialisedIncrease = true;
      break;
    case kGemsOnHighScore:
      if (PlayerStats* stats = playerStats.Get()) stats->GotGemsAnimationEffect();
      GrantGems(gemIncreseAmount, _gemManager);
      break;
    default:
      return;
  }
  buttonClicked = kNone;
}

// The level is back in play as the loss sequence found it: panel away, misc objects back,
// normal speed, more balls, the gate open and neither level flag set.
void VideoAdImplementation::BallsAfterLoss() {
  // Without player stats the panel, ball and flag steps are skipped, while time, counter and
  // aiming are still restored.
  PlayerStats* stats = playerStats.Get();
  if (stats) {
    if (pd::SceneObject* panel = stats->gameOverUI.Get()) panel->GetTransform().SetLocalPosition(kPanelOutOfView);
    stats->ActivateMiscObjects();
  }
  pd::Time::SetTimeScale(1.0f);
  if (stats) stats->addBalls();
  RefreshBallCounter();
  buttonClicked = kNone;
  BallContorller::canYouStartAiming = true;
  if (stats) {
    stats->SetHaveLost(false);
    stats->SetHaveWon(false);
  }
}

// Time scale and aiming are left as they are, so a pause stays in force. The controller is looked
// up anew instead of using playerStats, and the caller clears the reward code.
void VideoAdImplementation::BallsWhilePaused() {
  if (pd::SceneObject* controller = pd::FindWithTag("GameController"))
    if (PlayerStats* stats = controller->GetComponent<PlayerStats>()) stats->addBalls();
  RefreshBallCounter();
}

}  // namespace pindrelle
