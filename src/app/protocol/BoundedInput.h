#pragma once
// Limits on what one protocol line may make the game do with its text: a line holds at most
// kLongestLine bytes (a longer one is refused without being held), JSON values nest at most
// kMaxJsonDepth levels (deeper ones would overflow the stack of every recursive reader and
// writer of JSON), and an error quotes at most a short prefix of what it complains about.
#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace pd::app {

/// The most bytes a command line may hold, its newline not counted.
inline constexpr size_t kLongestLine = size_t{1} << 20;

/// One line read from a command stream: `text` holds it, or for a line over the limit only its
/// first bytes (up to the limit) while `length` counts them all; `ended` when the stream had none.
struct CommandLineRead {
  std::string text;
  size_t length = 0;
  bool ended = false;
  bool TooLong(size_t longest = kLongestLine) const { return length > longest; }
};
/// Reads up to the next newline (or the stream's end): a line over `longest` bytes is read to its
/// end and counted, never held whole.
CommandLineRead ReadCommandLine(std::istream& in, size_t longest = kLongestLine);
/// The error a line over the limit gets: its start, its length and the limit.
std::string LineTooLong(const CommandLineRead& line, size_t longest = kLongestLine);

/// The deepest nesting of arrays and objects a protocol value may have.
inline constexpr int kMaxJsonDepth = 256;
/// The most characters of an input an error message repeats.
inline constexpr size_t kQuotedPrefix = 60;
/// The longest error text a reply carries.
inline constexpr size_t kLongestError = 1000;

/// Where text first nests deeper than kMaxJsonDepth, in words (depth and column); nothing
/// when it stays within. Brackets inside JSON strings do not count.
std::optional<std::string> NestingTooDeep(std::string_view text);
/// text itself when short, else its first `prefix` characters followed by "… (N bytes)", cut
/// on a UTF-8 character boundary.
std::string ShortQuote(std::string_view text, size_t prefix = kQuotedPrefix);
/// message cut to kLongestError characters (on a character boundary), marked when cut.
std::string BoundedError(std::string_view message);

}  // namespace pd::app
