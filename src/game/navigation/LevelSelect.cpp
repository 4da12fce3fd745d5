/*
 * Turns a copied button into a playable level by way of its object name: the name gives the scene
 * to load and the keys of its score and lock. OnStart derives it once, and the later press relies
 * on it, reading the lock afresh before it starts the delayed load.
 */
#include "navigation/LevelSelect.h"

#include <string_view>

#include "audio/SoundManager.h"
#include "common/StoreAnalytics.h"
#include "common/StoredKeys.h"
#include "platform/Scenes.h"
#include "platform/World.h"

namespace pindrelle {

namespace {
constexpr std::string_view kCopySuffix = "(Clone)";
constexpr std::string_view kFirstLevel = "Level1";

// The button copy's name without its copy suffix and surrounding blanks: the level's scene.
std::string LevelNameOf(std::string name) {
  // "Level7(Clone)" becomes "Level7"; a name without the suffix passes unchanged.
  if (const size_t at = name.find(kCopySuffix); at != std::string::npos) name.erase(at, kCopySuffix.size());
  const size_t first = name.find_first_not_of(" \t");
  // A name of blanks only gives an empty level name.
  if (first == std::string::npos) return "";
  const size_t last = name.find_last_not_of(" \t");
  return name.substr(first, last - first + 1);
}

ComposedIntKey LockKeyOf(const std::string& levelName) { return ComposedIntKey{levelName + "Lock", 0}; }

void SetImageActive(const pd::Ref<pd::Image>& image, bool active) {
  if (image) image->Object().SetActive(active);
}
}  // namespace

void LevelSelect::Describe(pd::Fields<LevelSelect>& f) {
  f.Field("scoreText", &LevelSelect::scoreText)
      .Field("lockImage", &LevelSelect::lockImage)
      .Field("colorOfVictory", &LevelSelect::colorOfVictory)
      .Field("parametersToSendToAnalytics", &LevelSelect::parametersToSendToAnalytics)
      .Field("levelText", &LevelSelect::levelText)
      .Field("_loadingScreen", &LevelSelect::_loadingScreen);
  f.Operation("PlayLevel", &LevelSelect::PlayLevel);
}

void LevelSelect::OnStart() {
  levelText = LevelNameOf(Object().Name());
  const int highScore = Read(HighScoreKeyOf(levelText));
  if (scoreText) scoreText->text = std::to_string(highScore);
  // Must come before the IsUnlocked check below, so that the first level shows as open even when
  // nothing was stored yet.
  if (levelText == kFirstLevel) Write(LockKeyOf(levelText), 1);
  if (IsUnlocked()) ShowLockAndHighlight(highScore);
  parametersToSendToAnalytics = {{"LevelNumer", levelText}};
  _loadingScreen = pd::FindOfType<LoadingScreen>();
}

bool LevelSelect::IsUnlocked() const { return Read(LockKeyOf(levelText)) == 1; }

// A locked level keeps the highlight's state from the scene.
void LevelSelect::ShowLockAndHighlight(int highScore) const {
  SetImageActive(lockImage, false);
  // A score of 0 lights the highlight, a score of 1 or more puts it out.
  SetImageActive(colorOfVictory, highScore <= 0);
}

void LevelSelect::PlayLevel() {
  if (IsUnlocked()) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayColorPick();
    // The load runs on its own timer, so the level starts even in a scene without a curtain.
    StartRoutine(LoadLevel());
    if (_loadingScreen) _loadingScreen->CLoseTheCurtain();
  }
  SendStoreEvent("levelSelected", parametersToSendToAnalytics);
}

pd::Routine LevelSelect::LoadLevel() {
  co_await pd::WaitSeconds(kLoadDelaySeconds);
  pd::Scenes::Load(levelText);
}

}  // namespace pindrelle
