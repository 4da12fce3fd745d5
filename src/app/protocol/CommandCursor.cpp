/*
 * Splits a command line into tokens and turns their text into checked numbers. The readers share
 * one position that only moves forward, so a command takes its tokens in order and finishes with
 * Rest or ExpectEnd. Problems are thrown as CommandError, with a column where the position
 * matters.
 */
#include "app/protocol/CommandCursor.h"

#include <charconv>
#include <cmath>

#include "app/protocol/BoundedInput.h"
#include "app/protocol/CommandError.h"

namespace pd::app {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

void CommandCursor::SkipBlanks() {
  while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
}

// Moves past blanks as it looks, so afterwards the position is at the next token or at the end.
bool CommandCursor::AtEnd() {
  SkipBlanks();
  return at_ >= line_.size();
}

// An empty quoted token gives an empty string, which differs from the nothing returned at the end
// of the line.
std::optional<std::string> CommandCursor::Next() {
  if (AtEnd()) return std::nullopt;
  std::string token;
  if (line_[at_] != '"') {
    while (at_ < line_.size() && !IsBlank(line_[at_])) token += line_[at_++];
    return token;
  }
  const size_t opened = at_++;
  for (;;) {
    if (at_ >= line_.size())
      throw CommandError("the quote opened at column " + std::to_string(opened + 1) + " is never closed");
    const char c = line_[at_++];
    if (c == '"') break;
    if (c == '\\' && at_ < line_.size() && (line_[at_] == '"' || line_[at_] == '\\')) {
      token += line_[at_++];
      continue;
    }
    token += c;
  }
  // Refuses text glued to the closing quote, such as "ab"c, instead of splitting it into two
  // tokens.
  if (at_ < line_.size() && !IsBlank(line_[at_]))
    throw CommandError("expected a blank after the quoted token at column " + std::to_string(opened + 1));
  return token;
}

std::string CommandCursor::Expect(std::string_view what) {
  std::optional<std::string> token = Next();
  if (!token) throw CommandError("expected " + std::string(what) + " at the end of the line");
  return std::move(*token);
}

// Returns a view into the line, not a copy, so it is valid only as long as the caller's text.
std::string_view CommandCursor::Rest() {
  SkipBlanks();
  std::string_view rest = line_.substr(at_);
  while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
  at_ = line_.size();
  return rest;
}

void CommandCursor::ExpectEnd() {
  if (AtEnd()) return;
  // Taken before Next moves the position; AtEnd has already skipped the blanks, so it names the
  // first extra character.
  const size_t column = at_ + 1;
  std::string extra;
  try {
    extra = *Next();
  } catch (const CommandError&) {
    // Extra text with an unclosed quote makes Next throw; the raw remainder is quoted instead, so
    // the error is still about the unexpected text.
    extra = std::string(line_.substr(column - 1));
  }
  throw CommandError("unexpected '" + ShortQuote(extra) + "' at column " + std::to_string(column));
}

long long ParseWholeNumber(std::string_view text, std::string_view what, long long min, long long max) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars must use up the whole text, so "12x", "+5" and a number too large for long long are
  // refused here, before the range test.
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty())
    throw CommandError(std::string(what) + " must be a whole number, not '" + ShortQuote(text) + "'");
  if (value < min || value > max)
    throw CommandError(std::string(what) + " must lie in " + std::to_string(min) + ".." + std::to_string(max) +
                       ", not " + ShortQuote(text));
  return value;
}

double ParseNumber(std::string_view text, std::string_view what) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", which the isfinite test turns away.
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
    throw CommandError(std::string(what) + " must be a decimal number, not '" + ShortQuote(text) + "'");
  return value;
}

}  // namespace pd::app
