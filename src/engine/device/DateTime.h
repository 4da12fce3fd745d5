#pragma once
// Local dates and times as text and as arithmetic: the automation clock's "YYYY-MM-DDTHH:MM:SS",
// and rolling a time on by seconds across days, months, years and leap days.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Clock.h"

namespace pd::engine {

/// Reads "YYYY-MM-DDTHH:MM:SS" (year 1..9999); throws std::invalid_argument naming the text
/// and what is wrong with it (layout, or a field out of range, e.g. 2023-02-29).
LocalDateTime ParseLocalDateTime(std::string_view text);
/// Writes "YYYY-MM-DDTHH:MM:SS".
std::string FormatLocalDateTime(const LocalDateTime& time);
/// Seconds from 1970-01-01T00:00:00 to time on the same (zone-less) calendar.
std::int64_t ToCalendarSeconds(const LocalDateTime& time);
/// The date and time that many seconds after 1970-01-01T00:00:00 (negative: before).
LocalDateTime FromCalendarSeconds(std::int64_t seconds);
/// time moved on by seconds (back when negative).
LocalDateTime AddSeconds(const LocalDateTime& time, std::int64_t seconds);
/// The device's own local time now (real wall clock, whatever the automation clock says).
LocalDateTime SystemLocalTime();

}  // namespace pd::engine
