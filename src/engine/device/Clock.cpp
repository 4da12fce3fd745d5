// pd::Clock: the device's local time, or the automation clock when one is pinned.
#include <cmath>
#include <cstdint>

#include "engine/device/ClockControl.h"
#include "engine/device/DateTime.h"

namespace pd::engine {
namespace {

// A pinned clock keeps whole calendar seconds plus the fraction of a second fed so far, so
// 60 frames of 1/60 s move it by exactly one second.
struct PinnedClock {
  bool pinned = false;
  std::int64_t seconds = 0;
  double fraction = 0.0;  // 0 <= fraction < 1
};

PinnedClock& Pinned() {
  static PinnedClock clock;
  return clock;
}

void MoveOn(double seconds) {
  if (!std::isfinite(seconds)) return;
  PinnedClock& c = Pinned();
  const double total = c.fraction + seconds;
  const double whole = std::floor(total);
  c.seconds += static_cast<std::int64_t>(whole);
  c.fraction = total - whole;
}

}  // namespace

void SetClockOverride(const LocalDateTime& now) {
  Pinned() = PinnedClock{true, ToCalendarSeconds(now), 0.0};
}

void ClearClockOverride() { Pinned() = PinnedClock{}; }

bool IsClockOverridden() { return Pinned().pinned; }

void AdvanceClock(double realSeconds) {
  if (Pinned().pinned) MoveOn(realSeconds);
}

void ShiftClock(double seconds) {
  if (!std::isfinite(seconds)) return;
  if (!Pinned().pinned) SetClockOverride(SystemLocalTime());
  MoveOn(seconds);
}

}  // namespace pd::engine

namespace pd::Clock {

LocalDateTime Now() {
  const engine::PinnedClock& c = engine::Pinned();
  return c.pinned ? engine::FromCalendarSeconds(c.seconds) : engine::SystemLocalTime();
}

}  // namespace pd::Clock
