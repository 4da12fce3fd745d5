#include "navigation/LevelList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/StoredKeys.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace pindrelle {

namespace {
constexpr int kScenesBesidesLevels = 5;   // boot, menu, level list, shop, final scene
constexpr float kFirstColumnX = -462.5f;  // the list's x that shows the first column
constexpr float kColumnWidth = 148.0f;
constexpr float kLevelsPerColumn = 3.0f;
constexpr float kListSlideRate = 3.0f;  // fraction of the way per second of game time
constexpr float kSlideEnd = 0.35f;  // the slide stops once its fraction passes this
}  // namespace

float LevelListTargetX(const std::vector<std::int32_t>& locks, std::int32_t positionOfNextLevel,
                       std::int32_t columnsInView) {
  int lastUnlocked = -1;
  for (size_t i = 0; i < locks.size(); ++i)
    if (locks[i] == 1) lastUnlocked = static_cast<int>(i);
  const float column = static_cast<float>(lastUnlocked + 1) / kLevelsPerColumn;
  float shift = std::floor(column - static_cast<float>(positionOfNextLevel));
  if (columnsInView > 0) {
    const float columns = std::ceil(static_cast<float>(locks.size()) / kLevelsPerColumn);
    shift = std::min(shift, std::max(0.0f, columns - static_cast<float>(columnsInView)));
  }
  return kFirstColumnX - kColumnWidth * shift;
}

void LevelList::Describe(pd::Fields<LevelList>& f) {
  f.Field("levelButton", &LevelList::levelButton)
      .Field("levelNumber", &LevelList::levelNumber)
      .Field("numberOfLevel", &LevelList::numberOfLevel)
      .Field("numberOfButtons", &LevelList::numberOfButtons)
      .Field("positionOfNextLevel", &LevelList::positionOfNextLevel)
      .Field("columnsInView", &LevelList::columnsInView)
      .Field("listOfLevels", &LevelList::listOfLevels);
  f.Property<pd::Vec3>("scrollTarget", [](const LevelList& l) { return l.ScrollTarget(); });
}

void LevelList::OnStart() {
  listOfLevels = {};
  numberOfButtons = std::max(0, pd::Scenes::Count() - kScenesBesidesLevels);
  StartRoutine(LazyLevelLoad());
}

// The first button comes alone, then two after each pause; a level's lock is read after
// the pause, so the first level's button has stored its own unlock by then.
pd::Routine LevelList::LazyLevelLoad() {
  if (!levelButton) {
    pd::Log::Warning("LevelList on " + Object().Name() + ": no levelButton template, the list stays empty");
    co_return;
  }
  TakeLevelNumberLabel();
  for (int i = 0; i < numberOfButtons; ++i) {
    MakeButton(i);
    if (i % 2 == 0) co_await pd::WaitRealSeconds(kSpawnPauseSeconds);
    listOfLevels.push_back(Read(LevelLockKey(i + 1)));
  }
  const pd::Vec3 position = GetTransform().LocalPosition();
  scrollTarget_ = {LevelListTargetX(listOfLevels, positionOfNextLevel, columnsInView), position.y, position.z};
  StartRoutine(SlideTowards(scrollTarget_));
}

// When several labels bear the name, the last one found counts.
void LevelList::TakeLevelNumberLabel() {
  for (pd::Text* label : levelButton->Object().GetComponentsInChildren<pd::Text>(true))
    if (label->Object().Name() == "LevelNumber") levelNumber = label;
}

void LevelList::MakeButton(int index) {
  numberOfLevel = index;
  const std::string number = std::to_string(index + 1);
  if (levelNumber) levelNumber->text = number;
  pd::SceneObject& original = levelButton->Object();
  original.SetName("Level" + number);
  pd::Instantiate(original, Object());
}

// Eases part of the way and stops: the list settles short of the target, not on it.
pd::Routine LevelList::SlideTowards(pd::Vec3 target) {
  float t = 0.0f;
  for (;;) {
    t += kListSlideRate * pd::Time::DeltaTime();
    const pd::Vec3 from = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition(pd::Lerp(from, target, std::min(t, 1.0f)));
    if (t > kSlideEnd) co_return;
    co_await pd::NextFrame();
  }
}

}  // namespace pindrelle
