#pragma once
// The row of ball icons in the level's interface, one per ball not yet shot, and the warning
// shown while exactly one is left. A supply longer than the row shows one icon and its count.
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/UiGridLayout.h"
#include "platform/UiImage.h"
#include "platform/UiText.h"

namespace pindrelle {

class BallSupply;

class BallCounter : public pd::BehaviourOf<BallCounter> {
 public:
  static constexpr const char* kTypeName = "BallCounter";

  static inline pd::Ref<BallSupply> playerStats;  ///< level state, found at start
  pd::Ref<pd::Image> ballImage;                   ///< template of one ball icon
  pd::Ref<pd::GridLayout> grid;                   ///< lays the icons out; they are its children
  pd::Ref<pd::SceneObject> lastBallIndicator;     ///< shown while exactly one ball is left
  std::vector<pd::Ref<pd::Image>> balls;          ///< one icon per ball left, oldest first
  /// The most icons the row shows side by side (0: no limit). Beyond it only the first icon
  /// shows, followed by countLabel reading "×N", so the row never wraps onto the tube.
  std::int32_t iconsShownAtMost = 0;
  pd::Ref<pd::Text> countLabel;  ///< "×N" beside the first icon of a long supply

  /// Brings the icons in line with the balls not yet shot; lights the indicator at exactly one.
  void UpdateBallCount();

  void OnStart() override;

  static void Describe(pd::Fields<BallCounter>& f);

 private:
  void AddIcons(int count);
  void RemoveIconsFrom(int first);
  void ShowLastBallIndicator(int count);
  void FitRow(int count);
};

}  // namespace pindrelle
