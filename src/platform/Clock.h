#pragma once
// The device's local wall clock (not game time): dates for the daily rewards.

namespace pd {

/// A local date and time as the device shows it.
struct LocalDateTime {
  int year = 1970;   ///< full year, e.g. 2024
  int month = 1;     ///< 1..12
  int day = 1;       ///< 1..31
  int hour = 0;      ///< 0..23
  int minute = 0;    ///< 0..59
  int second = 0;    ///< 0..59

  constexpr bool operator==(const LocalDateTime&) const = default;
};

namespace Clock {
/// The device's local date and time now (under automation: the set clock, run on by real time).
LocalDateTime Now();
}  // namespace Clock

}  // namespace pd
