#pragma once
// The daily free-gems video: offered once per local calendar day; while used up, the time
// left until the next local midnight is shown.
#include <cstdint>
#include <string>

#include "platform/Behaviour.h"
#include "platform/UiButton.h"
#include "platform/UiText.h"

namespace pindrelle {

/// "HH:MM" left until the next local midnight at that local hour and minute.
std::string TimeLeftUntilMidnight(int hour, int minute, float minutesFrom = 86400.0f);
/// The countdown's label: hours and minutes with their units ("13:30" reads "in 13h 30m").
std::string CountdownLabel(const std::string& hoursAndMinutes);

class RewardTimer : public pd::BehaviourOf<RewardTimer> {
 public:
  static constexpr const char* kTypeName = "RewardTimer";

  pd::Ref<pd::Text> _timerText;   ///< "Free" or the time left until midnight
  pd::Ref<pd::Button> _adButton;  ///< the free-gems video button
  bool adWasViewd = false;        ///< today's free video counts as used
  std::int32_t _day = 0, _month = 0, _year = 0;
  float timeToSubstract = 86400.0f;  ///< minutes the countdown is taken from (60 whole days)
  std::string interval;              ///< the last countdown shown

  static void Describe(pd::Fields<RewardTimer>& f);

  /// Counts the offer as used, then runs the day check.
  void OnStart() override;
  /// The countdown, while the button is off.
  void OnPhysicsStep() override;

  /// A new day (or the first run) offers the video and stores today; the same day keeps it off.
  void DailyAdRewardHandler();
};

}  // namespace pindrelle
