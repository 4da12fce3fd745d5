#pragma once
// One level button of the level list: shows the level's high score, its lock and the
// highlight of an unlocked level without a score, and starts the level when it is unlocked.
#include <string>

#include "common/AnalyticsParamsField.h"
#include "navigation/LoadingScreen.h"
#include "platform/Analytics.h"
#include "platform/Behaviour.h"
#include "platform/UiImage.h"
#include "platform/UiText.h"

namespace pindrelle {

class LevelSelect : public pd::BehaviourOf<LevelSelect> {
 public:
  static constexpr const char* kTypeName = "LevelSelect";

  /// Game seconds between closing the curtain and loading the level.
  static constexpr double kLoadDelaySeconds = 1.14;

  pd::Ref<pd::Text> scoreText;                        ///< shows the level's high score
  pd::Ref<pd::Image> lockImage;                       ///< the lock; hidden when the level is unlocked
  pd::Ref<pd::Image> colorOfVictory;                  ///< the highlight of an unlocked level with no score yet
  pd::Analytics::Params parametersToSendToAnalytics;  ///< "LevelNumer" = the level's scene name
  std::string levelText;                              ///< the level's scene name, "Level" + n
  pd::Ref<LoadingScreen> _loadingScreen;              ///< the scene's curtain

  static void Describe(pd::Fields<LevelSelect>& f);

  /// Reads the level's name from the object's, shows score, lock and highlight, finds the curtain.
  void OnStart() override;
  /// An unlocked level: pick sound, curtain, the level 1.14 s of game time later. Always "levelSelected".
  void PlayLevel();

 private:
  bool IsUnlocked() const;
  void ShowLockAndHighlight(int highScore) const;
  pd::Routine LoadLevel();
};

}  // namespace pindrelle
