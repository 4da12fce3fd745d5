// The level's score line and progress bars, rewritten after every paint hit.
#include "canvas/ScoreCounter.h"

#include <string>

#include "canvas/LevelScore.h"
#include "common/ActiveInstances.h"
#include "common/StoredKeys.h"
#include "platform/Scenes.h"
#include "platform/World.h"

namespace pindrelle {

// The names given here are text apart from the C++ members, so renaming a member leaves its
// registered name unchanged.
void ScoreCounter::Describe(pd::Fields<ScoreCounter>& f) {
  f.Field("mainProgressBar", &ScoreCounter::mainProgressBar)
      .Field("highScoreProgressBar", &ScoreCounter::highScoreProgressBar);
  f.Static("textOfScore", &textOfScore)
      .Static("pointsNeeded", &pointsNeeded)
      .Static("levelName", &levelName)
      .Static("highScoreForThisLevel", &highScoreForThisLevel);
  f.Operation("UpdateBounceCount", &ScoreCounter::UpdateBounceCount)
      .Operation("UpdateProgressBar", &ScoreCounter::UpdateProgressBar);
}

// The statics are filled before the two updates because both read them. Neither update goes back
// to the store, so the high score shown is the one read here.
void ScoreCounter::OnStart() {
  pointsNeeded = pd::FindOfType<LevelScore>();
  // For a scene named "Level3" the key is "Level3HS", the same one LevelHighScoreKey(3) builds.
  levelName = HighScoreKeyOf(pd::Scenes::ActiveName()).name;
  textOfScore = Object().GetComponent<pd::Text>();
  highScoreForThisLevel = Read(ComposedIntKey{levelName, 0});
  UpdateBounceCount();
  UpdateProgressBar();
}

void ScoreCounter::OnEnable() { ActiveInstances<ScoreCounter>::Join(*this); }

void ScoreCounter::OnDisable() { ActiveInstances<ScoreCounter>::Leave(*this); }

ScoreCounter* ScoreCounter::Active() { return ActiveInstances<ScoreCounter>::First(); }

namespace {
// A level without its LevelScore requires nothing.
std::int32_t RequiredPoints() {
  const LevelScore* level = ScoreCounter::pointsNeeded.Get();
  return level ? level->pointsNeededToFinishLevel : 0;
}
}  // namespace

// Being static, it reaches the label through textOfScore, which OnStart fills; without a label the
// call does nothing.
void ScoreCounter::UpdateBounceCount() {
  pd::Text* line = textOfScore.Get();
  if (!line) return;
  line->text = "SCORE: " + std::to_string(LevelScore::score) + " / " + std::to_string(RequiredPoints()) +
               "      HS: " + std::to_string(highScoreForThisLevel);
}

// Both bars are emptied first, so the high-score bar stays at 0 while the high score is 0. With a
// score of 12, 30 points required and a high score of 48, the bars are set to 0.4 and 0.25. Ratios
// above 1 are passed on as they are: 36 of 30 gives 1.2.
void ScoreCounter::UpdateProgressBar() {
  if (auto* bar = mainProgressBar.Get()) bar->fillAmount = 0.0f;
  if (auto* bar = highScoreProgressBar.Get()) bar->fillAmount = 0.0f;
  const float score = static_cast<float>(LevelScore::score);
  // A requirement of 0 is met from the start: full rather than a division by zero.
  const std::int32_t required = RequiredPoints();
  if (auto* bar = mainProgressBar.Get()) bar->fillAmount = required != 0 ? score / static_cast<float>(required) : 1.0f;
  pd::Image* highScoreBar = highScoreProgressBar.Get();
  if (highScoreForThisLevel != 0 && highScoreBar)
    highScoreBar->fillAmount = score / static_cast<float>(highScoreForThisLevel);
}

}  // namespace pindrelle
