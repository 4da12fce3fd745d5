/*
 * Offers the free video once per local date by comparing the stored day, month and year with the
 * clock. The day check, run at start, either switches the button off or stores today's date and
 * switches it on. The button's interactable flag then drives the physics step, which rewrites the
 * countdown only while the button is off.
 */
#include "playerdata/RewardTimer.h"

#include <cstdio>

#include "common/StoredKeys.h"
#include "platform/Clock.h"
#include "platform/SceneObject.h"

namespace pindrelle {

namespace {
constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;
}  // namespace

// The default 86400 minutes are 60 whole days, which the remainder by 24 hours drops. At 10:30,
// 86400 - 630 leaves 85770 minutes, or 1429 h 30 min, and 1429 % 24 gives "13:30". At 00:00 the
// result is "00:00", not "24:00".
std::string TimeLeftUntilMidnight(int hour, int minute, float minutesFrom) {
  const long long left = static_cast<long long>(minutesFrom) - (hour * kMinutesPerHour + minute);
  const long long hours = (left / kMinutesPerHour) % kHoursPerDay;
  const long long minutes = left % kMinutesPerHour;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld", hours, minutes);
  return text;
}

// "13:30" (hours and minutes) as the label reads it: "in 13h 30m", so it is not taken for
// minutes and seconds.
std::string CountdownLabel(const std::string& hoursAndMinutes) {
  const std::size_t colon = hoursAndMinutes.find(':');
  if (colon == std::string::npos) return hoursAndMinutes;
  return "in " + hoursAndMinutes.substr(0, colon) + "h " + hoursAndMinutes.substr(colon + 1) + "m";
}

void RewardTimer::Describe(pd::Fields<RewardTimer>& f) {
  f.Field("_timerText", &RewardTimer::_timerText)
      .Field("_adButton", &RewardTimer::_adButton)
      .Field("adWasViewd", &RewardTimer::adWasViewd)
      .Field("_day", &RewardTimer::_day)
      .Field("_month", &RewardTimer::_month)
      .Field("_year", &RewardTimer::_year)
      .Field("timeToSubstract", &RewardTimer::timeToSubstract)
      .Field("interval", &RewardTimer::interval);
  f.Operation("DailyAdRewardHandler", &RewardTimer::DailyAdRewardHandler);
}

void RewardTimer::OnStart() {
  // Must be set before the check: on the stored date the button is switched off only while this
  // flag is true.
  adWasViewd = true;
  DailyAdRewardHandler();
}

void RewardTimer::DailyAdRewardHandler() {
  _day = Read(kDayOfAdReward);
  _month = Read(kMonthOfAdReward);
  _year = Read(kYearOfAdReward);
  const pd::LocalDateTime today = pd::Clock::Now();
  if (today.day == _day && today.month == _month && today.year == _year) {
    if (adWasViewd && _adButton) _adButton->interactable = false;
    return;
  }
  // With the flag cleared, another call on the same date leaves the button on; the next OnStart
  // sets the flag again.
  adWasViewd = false;
  const StoredTogether date;  // day, month and year of the reward: never a mixed date
  Write(kDayOfAdReward, today.day);
  Write(kMonthOfAdReward, today.month);
  Write(kYearOfAdReward, today.year);
  if (_adButton) _adButton->interactable = true;
  if (_timerText) _timerText->text = "Free";
}

void RewardTimer::OnPhysicsStep() {
  if (!_adButton || _adButton->interactable) return;
  const pd::LocalDateTime now = pd::Clock::Now();
  interval = TimeLeftUntilMidnight(now.hour, now.minute, timeToSubstract);
  if (_timerText) _timerText->text = CountdownLabel(interval);
  // Reset after use, so a different value loaded from the scene counts for one countdown only.
  timeToSubstract = 86400.0f;
}

}  // namespace pindrelle
