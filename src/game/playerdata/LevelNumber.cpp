// Level scenes are named "Level" followed by their number; the number keys a level's high
// score and unlocks the next one.
#include "playerdata/LevelNumber.h"

#include <charconv>
#include <string>

namespace pindrelle {

namespace {

// One pass from left to right, without rescanning the result: "LevelLevel3" gives "3", but
// "LevLevelel" gives "Level", which is then no number.
std::string WithoutEveryLevelWord(std::string_view name) {
  constexpr std::string_view kWord = "Level";
  std::string out;
  for (std::size_t at = 0; at < name.size();) {
    if (name.substr(at, kWord.size()) == kWord) {
      at += kWord.size();
    } else {
      out += name[at++];
    }
  }
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

int LevelNumberOf(std::string_view sceneName) {
  const std::string rest = WithoutEveryLevelWord(sceneName);
  // A view into rest, which therefore has to outlive it.
  std::string_view digits = Trimmed(rest);
  // std::from_chars accepts a minus but no plus, so one plus is dropped: "+7" reads as 7. Before a
  // minus it stays, so that "+-7" fails and gives 0.
  if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Requiring the parse to reach the end rejects trailing text, so "Level12b" gives 0 and not 12.
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return 0;
  return number;
}

}  // namespace pindrelle
