/*
 * Converts a LocalDateTime to and from fixed-layout text and a count of seconds since 1970.
 * Parsing checks the layout first, then each field's range, and throws on the first failure; the
 * other conversions take their fields as given. Arithmetic goes through the seconds count, so
 * carries across days, months and leap years are left to std::chrono. No time zone enters these
 * conversions; only SystemLocalTime consults the device's zone.
 */
#include "engine/device/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace pd::engine {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Letters other than T stand for one digit each; T, '-' and ':' must appear as they are.
constexpr std::string_view kLayout = "YYYY-MM-DDTHH:MM:SS";

[[noreturn]] void Reject(std::string_view text, const std::string& why) {
  throw std::invalid_argument("bad date and time \"" + std::string(text) + "\": " + why);
}

// Reads the digits at [at, at + count) of text; the layout check has made sure they are digits.
int Digits(std::string_view text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

void CheckLayout(std::string_view text) {
  // The length is compared first, so the loop's index stays inside both strings.
  bool matches = text.size() == kLayout.size();
  for (size_t i = 0; matches && i < text.size(); ++i) {
    const char want = kLayout[i];
    const bool isDigitSlot = want == 'Y' || want == 'M' || want == 'D' || want == 'H' || want == 'S';
    matches = isDigitSlot ? (text[i] >= '0' && text[i] <= '9') : text[i] == want;
  }
  if (!matches) Reject(text, "expected " + std::string(kLayout));
}

void CheckRange(std::string_view text, const char* field, int value, int lo, int hi) {
  if (value < lo || value > hi)
    Reject(text, std::string(field) + " " + std::to_string(value) + " is not in " + std::to_string(lo) + ".." +
                     std::to_string(hi));
}

// Needs a month in 1..12, so the caller must check the month first.
int DaysInMonth(int year, int month) {
  const std::chrono::year_month_day_last last{
      std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / std::chrono::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

}  // namespace

LocalDateTime ParseLocalDateTime(std::string_view text) {
  CheckLayout(text);
  const LocalDateTime t{Digits(text, 0, 4),  Digits(text, 5, 2),  Digits(text, 8, 2),
                        Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
  CheckRange(text, "year", t.year, 1, 9999);
  CheckRange(text, "month", t.month, 1, 12);
  // Relies on the year and month checks above. For 2023-02-29 the upper limit is 28, so the day is
  // rejected; for 2024-02-29 it is 29 and the day passes.
  CheckRange(text, "day", t.day, 1, DaysInMonth(t.year, t.month));
  CheckRange(text, "hour", t.hour, 0, 23);
  CheckRange(text, "minute", t.minute, 0, 59);
  CheckRange(text, "second", t.second, 0, 59);
  return t;
}

std::string FormatLocalDateTime(const LocalDateTime& t) {
  char text[64] = {};
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

// Treats the fields as UTC purely to count: 1970-01-02T00:00:01 gives 86401.
std::int64_t ToCalendarSeconds(const LocalDateTime& t) {
  const year_month_day date{std::chrono::year{t.year}, std::chrono::month{static_cast<unsigned>(t.month)},
                            std::chrono::day{static_cast<unsigned>(t.day)}};
  const std::chrono::seconds inDay = std::chrono::hours{t.hour} + std::chrono::minutes{t.minute} +
                                     std::chrono::seconds{t.second};
  return (sys_days{date} + inDay).time_since_epoch().count();
}

LocalDateTime FromCalendarSeconds(std::int64_t seconds) {
  const std::chrono::sys_seconds at{std::chrono::seconds{seconds}};
  // Rounds down rather than towards zero, which matters before 1970: -1 second falls on 1969-12-31
  // with 86399 seconds left, giving 23:59:59.
  const sys_days day = std::chrono::floor<days>(at);
  const year_month_day date{day};
  const std::chrono::hh_mm_ss time{at - day};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count())};
}

// One second after 2024-02-28T23:59:59 is 2024-02-29T00:00:00.
LocalDateTime AddSeconds(const LocalDateTime& time, std::int64_t seconds) {
  return FromCalendarSeconds(ToCalendarSeconds(time) + seconds);
}

LocalDateTime SystemLocalTime() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // Fills the caller's own tm, unlike std::localtime with its shared buffer, so log lines written
  // from several threads cannot overwrite each other's time.
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace pd::engine
