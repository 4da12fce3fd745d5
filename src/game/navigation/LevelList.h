#pragma once
// The level list: one button per level of the build, copied from a template a few at a time,
// and a short slide that brings the furthest unlocked level's column into view. The number
// of levels is the number of scenes in the build minus 5.
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/UiButton.h"
#include "platform/UiText.h"

namespace pindrelle {

/// The x of the list's scroll target (canvas units) for the stored lock values of the levels
/// in order: the column of the last unlocked level, shifted back by positionOfNextLevel
/// columns of three, 148 units each. With columnsInView above 0 the list slides no further
/// than to show its last column in the view's last one: the slide has no way back, and a
/// list slid past its end would hide the first levels for good.
float LevelListTargetX(const std::vector<std::int32_t>& locks, std::int32_t positionOfNextLevel,
                       std::int32_t columnsInView = 0);

class LevelList : public pd::BehaviourOf<LevelList> {
 public:
  static constexpr const char* kTypeName = "LevelList";

  /// Real seconds waited after each button of an even index, so the buttons come in twos.
  static constexpr double kSpawnPauseSeconds = 0.03;

  pd::Ref<pd::Button> levelButton;         ///< template of one level button, with a LevelSelect (set in the scene)
  pd::Ref<pd::Text> levelNumber;           ///< the template's child label named "LevelNumber"
  std::int32_t numberOfLevel = 0;          ///< index (from 0) of the button being made
  std::int32_t numberOfButtons = 0;        ///< levels in the build: scenes minus 5
  std::int32_t positionOfNextLevel = 0;    ///< columns of three the scroll target is shifted back (set in the scene)
  std::int32_t columnsInView = 0;          ///< columns the view shows, 0 for no limit to the slide (set in the scene)
  std::vector<std::int32_t> listOfLevels;  ///< the stored lock value of each level, in level order

  static void Describe(pd::Fields<LevelList>& f);

  /// Counts the levels and starts LazyLevelLoad.
  void OnStart() override;

  /// The local position the list slides towards (known once every button is made).
  pd::Vec3 ScrollTarget() const { return scrollTarget_; }

 private:
  pd::Routine LazyLevelLoad();
  void TakeLevelNumberLabel();
  void MakeButton(int index);
  pd::Routine SlideTowards(pd::Vec3 target);  // game time: about 0.12 s

  pd::Vec3 scrollTarget_{};
};

}  // namespace pindrelle
