#pragma once
// The won panel: fills its texts and settles what a win means beyond the level (the stored
// high score, the leaderboard total and its report, the next level unlocked). It also carries
// the panel's background switch, its painting button and the removal of the gems offer.
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/UiImage.h"
#include "platform/UiText.h"
#include "platform/WorldText.h"

namespace pindrelle {

class LevelWon : public pd::BehaviourOf<LevelWon> {
 public:
  static constexpr const char* kTypeName = "LevelWon";

  pd::Ref<pd::Text> textOfScore;                ///< the headline: the score or the new high score
  pd::Ref<pd::Text> basePoints;                 ///< the score before the ball bonus
  pd::Ref<pd::Text> bonusPoints;                ///< the ball bonus
  pd::Ref<pd::Text> totalPoints;                ///< the high-score improvement
  pd::Ref<pd::Text> bounsCoinAmount;            ///< the score the boost reward offers again as money
  pd::Ref<pd::SceneObject> getGemsAdBtnObject;  ///< the gems-video offer; inactive until a new high score
  pd::Ref<pd::SpriteRenderer> backgroundImage;  ///< the backdrop behind the painting (in the world)
  pd::Ref<pd::Image> buttonColorImage;          ///< the image of the background switch button
  bool isBackgroundDark = false;                ///< the background switch's state; the panel starts light
  bool paintingShown = false;                   ///< the panel is slid away so the painting shows
  pd::Ref<pd::Text> paintingNote;               ///< says whether the last "Save painting" worked; shown once saved
  pd::Ref<pd::SceneObject> toolbar;             ///< the painting buttons: kept at the foot of the screen
  pd::Ref<pd::WorldText> signature;             ///< its ink follows the background (set by the layout)
  std::vector<pd::Ref<pd::SceneObject>> leftOutOfPainting;  ///< the game's marks a saved painting leaves out
  /// The best score of this level already added to the leaderboard total during this visit
  /// (0: none yet), so that settling the same win again does not count it twice.
  std::int32_t _scoreCountedInTotal = 0;

  /// Every field and the four operations.
  static void Describe(pd::Fields<LevelWon>& f);

  /// The settlement: texts, high score, leaderboard total and report, next level unlocked.
  void HandleLevelWon();
  /// Toggles the backdrop between white and dark grey; the button image takes the other.
  void BacgroundColorController();
  /// Slides the panel to local (0, 1000, 0), out of view, or back to (0, 0, 0).
  void ShowHidePainting();
  /// Deactivates the gems-video offer.
  void DisableRewardAfterClick();
  /// Saves the canvas without the UI as a picture in the gallery; the note says how it went.
  void SavePainting();

 private:
  std::int32_t RaiseLeaderboardTotal(std::int32_t score, std::int32_t best);
  void WriteTexts(std::int32_t score, std::int32_t improvement) const;
};

}  // namespace pindrelle
