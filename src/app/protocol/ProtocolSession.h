#pragma once
// One automation session: reads command lines and answers each with one line of JSON,
// {"ok":true,...} or {"ok":false,"error":...}. A bad command never ends the session.
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "app/protocol/Commands.h"

namespace pd::app {

class ReplyOutput;

class ProtocolSession {
 public:
  /// Drives target; hooks are read at each command, so they may be filled in later.
  ProtocolSession(ProtocolTarget& target, const ProtocolHooks& hooks);

  /// Runs one command line and returns its reply (JSON, no newline); nothing for a blank
  /// line, a "#" comment line, or `quit`.
  std::optional<std::string> Handle(std::string_view line);
  /// Answers the lines of `in` in turn until `quit` or the stream's end; a line longer than
  /// kLongestLine gets one error reply and is not run. Stops when `out` fails (the reader has gone).
  void Serve(std::istream& in, ReplyOutput& out);
  /// True once `quit` has run: the caller shuts the game down and exits 0.
  bool QuitAsked() const { return context_.quitAsked; }

 private:
  nlohmann::json Run(CommandCursor& words);
  CommandContext context_;
  CommandTable table_;
};

}  // namespace pd::app
