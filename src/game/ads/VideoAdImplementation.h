#pragma once
// The five in-level rewards of the end panels, taken for a rewarded video or (through the offer
// window) for gems: more balls after a loss or while paused, skipping a lost level, paying a
// won level's score again as money, and gems for a new high score. A reward is granted only
// by a finished video of the placement it asked for; it hears the service until its level goes.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/UiButton.h"
#include "platform/VideoAds.h"

namespace pindrelle {

class GemManager;
class GOSButtons;
class LevelScore;
class LevelWon;
class PlayerStats;

class VideoAdImplementation : public pd::BehaviourOf<VideoAdImplementation>, public pd::VideoAdsListener {
 public:
  static constexpr const char* kTypeName = "VideoAdImplementation";
  /// The pending reward codes: 0 none, then one per reward.
  enum Reward : int {
    kNone = 0,
    kBallsOnLoss = 1,
    kBallsOnPause = 2,
    kSkipLevel = 3,
    kBoost = 4,
    kGemsOnHighScore = 5
  };

  pd::Ref<GOSButtons> gos;               ///< the end-panel buttons on this object
  pd::Ref<PlayerStats> playerStats;      ///< the level state on "GameController"
  pd::Ref<LevelScore> _levelScore;       ///< the level's score
  pd::Ref<GemManager> _gemManager;       ///< the scene's gem display
  pd::Ref<LevelWon> lw;                  ///< the win settlement (set in the scene)
  int buttonClicked = kNone;             ///< the pending reward
  std::int32_t moneyIncreaseAmount = 0;  ///< the boost's money, taken at its first grant
  bool hasInitialisedIncrease = false;   ///< the boost's money has been taken
  std::int32_t gemIncreseAmount = 0;     ///< gems of the high-score reward (set in the scene)
  std::string gameId;                    ///< the service's game id; the build setting when empty
  pd::Ref<pd::Button> boostOnWinBtn, ballOnPauseBtn, ballOnLostBtn, skipOnLostBtn, gemsOnHSBtn;
  std::string boostOnWinAd = "BoostScoreOnWin";
  std::string ballOnPauseAd = "GetMoreBallsInGameMenu";
  std::string ballOnLostAd = "GetMoreBallsOnGameLost";
  std::string skipOnLostAd = "SkipLevelReward";
  std::string gemsOnHS = "HSAdReward";

  static void Describe(pd::Fields<VideoAdImplementation>& f);

  /// Finds its partners, listens to the video service and starts it.
  void OnStart() override;

  void HandleExtraBallOnLoss(bool watchAd);
  void HandleExtraBallOnPause(bool watchAd);
  void SkipLevelOnLoss(bool watchAd);
  void BoostScoreOnWin(bool watchAd);
  /// The gems-for-a-new-high-score reward, always through a video.
  void ExtraGemsOnHighScore();
  /// Grants the pending reward.
  void RewardTheuser();

  void OnAdReady(std::string_view placement) override;
  void OnAdFinished(std::string_view placement, pd::ShowResult result) override;

 private:
  void Ask(Reward reward, bool watchAd);
  const std::string* PlacementOf(int reward) const;
  void BallsAfterLoss();
  void BallsWhilePaused();
};

}  // namespace pindrelle
