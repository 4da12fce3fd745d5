#pragma once
// Keeps a level's best score in the store; the win settlement asks it to, in every level scene.
#include "platform/Behaviour.h"

namespace pindrelle {

class HighScore : public pd::BehaviourOf<HighScore> {
 public:
  static constexpr const char* kTypeName = "HighScore";

  /// No fields; SetHighscore takes two arguments, so no button can call it.
  static void Describe(pd::Fields<HighScore>& f);

  /// Stores score under "Level{index}HS" when it beats the stored value (default 0).
  void SetHighscore(int index, int score);
};

}  // namespace pindrelle
