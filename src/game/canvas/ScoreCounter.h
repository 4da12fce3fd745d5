#pragma once
// The score line ("SCORE: 12 / 30      HS: 0") and the two progress bars of a level.
#include <cstdint>
#include <string>

#include "platform/Behaviour.h"
#include "platform/UiImage.h"
#include "platform/UiText.h"

namespace pindrelle {

class LevelScore;

class ScoreCounter : public pd::BehaviourOf<ScoreCounter> {
 public:
  static constexpr const char* kTypeName = "ScoreCounter";

  pd::Ref<pd::Image> mainProgressBar;                    ///< fills as the score approaches the required points
  pd::Ref<pd::Image> highScoreProgressBar;               ///< fills as the score approaches the level's high score
  static inline pd::Ref<pd::Text> textOfScore;           ///< the score line (this behaviour's own label)
  static inline pd::Ref<LevelScore> pointsNeeded;        ///< the scene's level score
  static inline std::string levelName;                   ///< the scene's name + "HS": the high-score key
  static inline std::int32_t highScoreForThisLevel = 0;  ///< the stored high score, read at start

  /// The two bars, the four statics and the two operations.
  static void Describe(pd::Fields<ScoreCounter>& f);

  /// Finds the level score, reads this level's stored high score, writes line and bars.
  void OnStart() override;
  /// Joins and leaves the list that canvas objects find the counter in.
  void OnEnable() override;
  void OnDisable() override;
  /// The enabled counter of the loaded scenes, or nullptr (no world scan).
  static ScoreCounter* Active();

  /// Rewrites the score line from LevelScore::score, the requirement and the high score.
  static void UpdateBounceCount();
  /// Refills both bars: score ÷ required points, score ÷ high score (empty while it is 0).
  void UpdateProgressBar();
};

}  // namespace pindrelle
