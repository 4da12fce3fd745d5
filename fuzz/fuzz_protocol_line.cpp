// One protocol line through the command reader: tokens, numbers, the rest as JSON (parsed and
// printed again only within the nesting bound), and the short quotes of error messages; and the
// whole input as a command stream, cut into lines under a small length limit.
// fuzz-sources: app/protocol/CommandCursor.cpp app/protocol/BoundedInput.cpp
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "app/protocol/BoundedInput.h"
#include "app/protocol/CommandCursor.h"
#include "app/protocol/CommandError.h"

namespace {

using pd::app::CommandCursor;
using pd::app::CommandError;

void Require(bool condition) {
  if (!condition) std::abort();
}

void ReadTokens(std::string_view line) {
  CommandCursor words(line);
  try {
    while (std::optional<std::string> token = words.Next()) {
      try {
        pd::app::ParseWholeNumber(*token, "a number", std::numeric_limits<long long>::min(),
                                  std::numeric_limits<long long>::max());
      } catch (const CommandError& e) {
        Require(std::string_view(e.what()).size() < 300);
      }
      try {
        pd::app::ParseNumber(*token, "a number");
      } catch (const CommandError& e) {
        Require(std::string_view(e.what()).size() < 300);
      }
    }
  } catch (const CommandError&) {
    // an open quote: reported, nothing else to check
  }
}

void ReadJsonRest(std::string_view line) {
  CommandCursor words(line);
  try {
    words.Next();
  } catch (const CommandError&) {
    return;
  }
  const std::string_view rest = words.Rest();
  if (pd::app::NestingTooDeep(rest)) return;
  const nlohmann::json value = nlohmann::json::parse(rest, nullptr, false);
  if (value.is_discarded()) return;
  const std::string printed = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Require(!pd::app::NestingTooDeep(printed));
}

// Every line keeps at most the limit, counts all its bytes, and the counts add up to the input.
void ReadLines(std::string_view input) {
  constexpr std::size_t kLimit = 64;
  std::istringstream in{std::string(input)};
  std::size_t bytes = 0;
  std::size_t lines = 0;
  for (;;) {
    const pd::app::CommandLineRead line = pd::app::ReadCommandLine(in, kLimit);
    if (line.ended) break;
    Require(line.text.size() == std::min(line.length, kLimit));
    Require(input.substr(bytes, line.text.size()) == line.text);
    if (line.TooLong(kLimit)) Require(pd::app::LineTooLong(line, kLimit).size() < 300);
    bytes += line.length + 1;
    ++lines;
  }
  Require(bytes == input.size() + (input.empty() || input.back() == '\n' ? 0 : 1));
  Require(lines <= input.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  ReadTokens(line);
  ReadJsonRest(line);
  ReadLines(line);
  Require(pd::app::ShortQuote(line).size() <= pd::app::kQuotedPrefix + 32);
  Require(pd::app::BoundedError(line).size() <= pd::app::kLongestError + 16);
  return 0;
}
