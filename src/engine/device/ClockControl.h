#pragma once
// Engine-side control of pd::Clock: under automation (--clock, `clock set`, `clock advance`)
// the clock is pinned to a set time and then runs on with the frames' real time.
#include "platform/Clock.h"

namespace pd::engine {

/// From now on Clock::Now() reports `now`, moved on only by AdvanceClock and ShiftClock.
void SetClockOverride(const LocalDateTime& now);
/// Clock::Now() follows the device's clock again.
void ClearClockOverride();
/// True while the clock is pinned by SetClockOverride or ShiftClock.
bool IsClockOverridden();
/// The main loop's feed: moves a pinned clock on by this frame's real seconds; no effect on
/// the device's clock. Fractions of a second add up across frames.
void AdvanceClock(double realSeconds);
/// The protocol's `clock advance`: moves the clock by seconds (back when negative), pinning it
/// at the device's time first when it is not pinned. Non-finite values are ignored.
void ShiftClock(double seconds);

}  // namespace pd::engine
