#pragma once
// Reads one protocol command line token by token: blanks separate tokens, a double-quoted
// token may hold blanks (\" and \\ inside quotes stand for " and \), and the rest of the line
// can be taken whole (a JSON value with its own blanks and quotes).
#include <optional>
#include <string>
#include <string_view>

namespace pd::app {

class CommandCursor {
 public:
  explicit CommandCursor(std::string_view line) : line_(line) {}

  /// The next token, or nothing at the end of the line. Throws CommandError on an open quote.
  std::optional<std::string> Next();
  /// The next token; throws CommandError saying `what` was expected when the line has ended.
  std::string Expect(std::string_view what);
  /// The untouched rest of the line without its outer blanks, and the cursor at the end.
  std::string_view Rest();
  /// True when only blanks are left.
  bool AtEnd();
  /// Throws CommandError naming the first extra token when anything but blanks is left.
  void ExpectEnd();

 private:
  void SkipBlanks();
  std::string_view line_;
  size_t at_ = 0;
};

/// A decimal whole number in [min, max]; throws CommandError naming `what` otherwise.
long long ParseWholeNumber(std::string_view text, std::string_view what, long long min, long long max);
/// A finite decimal number; throws CommandError naming `what` otherwise.
double ParseNumber(std::string_view text, std::string_view what);

}  // namespace pd::app
