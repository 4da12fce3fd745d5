#pragma once
// One automation session: reads command lines and answers each with one line of JSON,
// {"ok":true,...} or {"ok":false,"error":...}. A bad command never ends the session.
#include <optional>
#include <string>
#include <string_view>

#include "app/protocol/Commands.h"

namespace pd::app {

class ProtocolSession {
 public:
  /// Drives target; hooks are read at each command, so they may be filled in later.
  ProtocolSession(ProtocolTarget& target, const ProtocolHooks& hooks);

  /// Runs one command line and returns its reply (JSON, no newline); nothing for a blank
  /// line, a "#" comment line, or `quit`.
  std::optional<std::string> Handle(std::string_view line);
  /// True once `quit` has run: the caller shuts the game down and exits 0.
  bool QuitAsked() const { return context_.quitAsked; }

 private:
  nlohmann::json Run(CommandCursor& words);
  CommandContext context_;
  CommandTable table_;
};

}  // namespace pd::app
