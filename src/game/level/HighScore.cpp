// A level's best score: only ever raised.
#include "level/HighScore.h"

#include "common/StoredKeys.h"

namespace pindrelle {

void HighScore::Describe(pd::Fields<HighScore>&) {}

void HighScore::SetHighscore(int index, int score) {
  const ComposedIntKey key = LevelHighScoreKey(index);
  if (Read(key) < score) Write(key, score);
}

}  // namespace pindrelle
