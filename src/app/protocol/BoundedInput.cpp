/*
 * Reads lines straight from the stream buffer, measures bracket depth without parsing the JSON,
 * and shortens text for messages. Quotes and errors are cut through CharacterBoundary, so a cut
 * does not fall inside a UTF-8 character.
 */
#include "app/protocol/BoundedInput.h"

namespace pd::app {
namespace {

// The largest length <= limit that does not split a UTF-8 sequence.
size_t CharacterBoundary(std::string_view text, size_t limit) {
  // Returning here also keeps the loop below from reading text[limit] past the end.
  if (limit >= text.size()) return text.size();
  while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) --limit;
  return limit;
}

}  // namespace

CommandLineRead ReadCommandLine(std::istream& in, size_t longest) {
  CommandLineRead line;
  std::streambuf* const source = in.rdbuf();
  using Traits = std::istream::traits_type;
  for (Traits::int_type c = source->sbumpc();; c = source->sbumpc()) {
    if (Traits::eq_int_type(c, Traits::eof())) {
      // A last line without a newline is still returned as a line; only the next call, which finds
      // nothing, reports the end. The eof bit is set by hand because reading the buffer directly
      // leaves the stream's state untouched.
      line.ended = line.length == 0;
      if (line.ended) in.setstate(std::ios::eofbit);
      return line;
    }
    if (Traits::to_char_type(c) == '\n') return line;
    // With a limit of 4, the line abcdef keeps abcd but has length 6, which is how TooLong notices
    // it.
    if (line.length < longest) line.text.push_back(Traits::to_char_type(c));
    ++line.length;
  }
}

std::string LineTooLong(const CommandLineRead& line, size_t longest) {
  return "'" + line.text.substr(0, CharacterBoundary(line.text, kQuotedPrefix)) + "\u2026' (" +
         std::to_string(line.length) + " bytes) is longer than the " + std::to_string(longest) +
         " bytes a line may hold: nothing of it was run";
}

std::optional<std::string> NestingTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    if (c == ']' || c == '}') --depth;
    if ((c == '[' || c == '{') && ++depth > kMaxJsonDepth)
      return "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels (level " + std::to_string(depth) +
             " opens at column " + std::to_string(i + 1) + ")";
  }
  return std::nullopt;
}

std::string ShortQuote(std::string_view text, size_t prefix) {
  if (text.size() <= prefix) return std::string(text);
  return std::string(text.substr(0, CharacterBoundary(text, prefix))) + "\u2026 (" + std::to_string(text.size()) +
         " bytes)";
}

std::string BoundedError(std::string_view message) {
  if (message.size() <= kLongestError) return std::string(message);
  return std::string(message.substr(0, CharacterBoundary(message, kLongestError))) + "\u2026 (cut)";
}

}  // namespace pd::app
