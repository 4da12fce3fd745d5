// The settlement of a won level and the won panel's buttons.
#include "level/LevelWon.h"

#include <algorithm>
#include <exception>
#include <string>

#include "canvas/LevelScore.h"
#include "canvas/ScoreCounter.h"
#include "common/Saturating.h"
#include "common/StoredKeys.h"
#include "level/HighScore.h"
#include "level/PaintingView.h"
#include "level/PlayerStats.h"
#include "platform/GamesService.h"
#include "platform/Log.h"
#include "platform/Paintings.h"
#include "platform/Scenes.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "platform/WorldText.h"
#include "playerdata/LevelNumber.h"

namespace pindrelle {

namespace {
constexpr pd::Vec3 kPanelOutOfView{0.0f, 1000.0f, 0.0f};  // the painted canvas shows
constexpr pd::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr pd::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr pd::Color kDarkBackground{0.22f, 0.22f, 0.22f, 1.0f};

void SetText(const pd::Ref<pd::Text>& label, std::string text) {
  if (pd::Text* target = label.Get()) target->text = std::move(text);
}

// The answer only goes to the log; nothing else waits for it.
void ReportTotal(std::int32_t total) {
  const std::string leaderboard = pd::Settings::Text("leaderboardId", "");
  pd::GamesService::Installed().ReportScore(total, leaderboard, [total](bool success) {
    pd::Log::Info(std::string("Reporting to leaderboard was a ") + (success ? "True" : "False") +
                  ". Reported score of " + std::to_string(total));
  });
}
}  // namespace

void LevelWon::Describe(pd::Fields<LevelWon>& f) {
  f.Field("textOfScore", &LevelWon::textOfScore)
      .Field("basePoints", &LevelWon::basePoints)
      .Field("bonusPoints", &LevelWon::bonusPoints)
      .Field("totalPoints", &LevelWon::totalPoints)
      .Field("bounsCoinAmount", &LevelWon::bounsCoinAmount)
      .Field("getGemsAdBtnObject", &LevelWon::getGemsAdBtnObject)
      .Field("backgroundImage", &LevelWon::backgroundImage)
      .Field("buttonColorImage", &LevelWon::buttonColorImage)
      .Field("isBackgroundDark", &LevelWon::isBackgroundDark)
      .Field("paintingShown", &LevelWon::paintingShown)
      .Field("paintingNote", &LevelWon::paintingNote)
      .Field("toolbar", &LevelWon::toolbar)
      .Field("signature", &LevelWon::signature)
      .Field("leftOutOfPainting", &LevelWon::leftOutOfPainting)
      .Field("_scoreCountedInTotal", &LevelWon::_scoreCountedInTotal);
  f.Operation("HandleLevelWon", &LevelWon::HandleLevelWon)
      .Operation("BacgroundColorController", &LevelWon::BacgroundColorController)
      .Operation("ShowHidePainting", &LevelWon::ShowHidePainting)
      .Operation("DisableRewardAfterClick", &LevelWon::DisableRewardAfterClick)
      .Operation("SavePainting", &LevelWon::SavePainting);
}

// Compared with the high score as the level had it when it was loaded, so a second settlement
// of the same win (a reward after it) writes the same texts again.
void LevelWon::HandleLevelWon() {
  HighScore* highScore = pd::FindOfType<HighScore>(true);
  if (!highScore) {
    pd::Log::Error("LevelWon on " + Object().Name() + ": scene " + pd::Scenes::ActiveName() +
                   " has no HighScore behaviour, so the win is not settled (nothing stored or unlocked)");
    return;
  }
  const std::int32_t score = LevelScore::score;
  const std::int32_t best = ScoreCounter::highScoreForThisLevel;
  std::int32_t improvement = 0;
  if (score > best) {
    SetText(textOfScore, "New High Score: " + std::to_string(score));
    if (pd::SceneObject* offer = getGemsAdBtnObject.Get()) offer->SetActive(true);
    improvement = SaturatingSub(score, best);
    const std::int32_t total = RaiseLeaderboardTotal(score, best);
    if (pd::GamesService::Installed().IsSignedIn()) ReportTotal(total);
  } else {
    SetText(textOfScore, "Score: " + std::to_string(score));
  }
  WriteTexts(score, improvement);
  const int level = LevelNumberOf(pd::Scenes::ActiveName());
  highScore->SetHighscore(level, score);
  Write(LevelLockKey(level + 1), 1);
}

// The total is the sum of the levels' best scores: it grows only by the part of this score
// that no settlement of this visit has counted yet, so a win settled twice counts once.
std::int32_t LevelWon::RaiseLeaderboardTotal(std::int32_t score, std::int32_t best) {
  const std::int32_t countedUpTo = std::max(best, _scoreCountedInTotal);
  const std::int32_t raise = std::max(0, SaturatingSub(score, countedUpTo));
  _scoreCountedInTotal = std::max(_scoreCountedInTotal, score);
  const std::int32_t total = SaturatingAdd(Read(kTotalScoreLeaderboard), raise);
  Write(kTotalScoreLeaderboard, total);
  return total;
}

void LevelWon::WriteTexts(std::int32_t score, std::int32_t improvement) const {
  SetText(basePoints, std::to_string(LevelScore::baseScore));
  SetText(bonusPoints, std::to_string(LevelScore::bonusScore));
  SetText(totalPoints, std::to_string(improvement));
  // An offer, not money earned: a video pays the score again as coins.
  SetText(bounsCoinAmount, "\u25b6 Video: +" + std::to_string(score) + " coins");
}

void LevelWon::BacgroundColorController() {
  pd::SpriteRenderer* background = backgroundImage.Get();
  pd::Image* button = buttonColorImage.Get();
  if (background) background->color = isBackgroundDark ? kWhite : kDarkBackground;
  if (button) button->color = isBackgroundDark ? kBlack : kWhite;
  isBackgroundDark = !isBackgroundDark;
  if (pd::WorldText* ink = signature.Get()) ink->color = SignatureInk(isBackgroundDark);
}

void LevelWon::ShowHidePainting() {
  const pd::Vec3 from = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition(paintingShown ? kEndPanelShown : kPanelOutOfView);
  // The painting buttons stay at the foot of the screen, clear of the HUD's score.
  if (pd::SceneObject* bar = toolbar.Get()) KeepInPlace(*bar, GetTransform().LocalPosition() - from);
  paintingShown = !paintingShown;
}

void LevelWon::DisableRewardAfterClick() {
  if (pd::SceneObject* offer = getGemsAdBtnObject.Get()) offer->SetActive(false);
}

void LevelWon::SavePainting() {
  std::string note = "Saved in your gallery";
  try {
    // The canvas alone: the ball tube and the goal are the game's, not the player's painting.
    WithoutDrawing(leftOutOfPainting, [] { pd::Paintings::SaveCanvas(PlayerStats::currentLevelName); });
  } catch (const std::exception& e) {
    pd::Log::Warning(e.what());
    note = "The painting could not be saved";
  }
  if (pd::Text* shown = paintingNote.Get()) {
    shown->text = note;
    shown->Object().SetActive(true);
  }
}

}  // namespace pindrelle
