/*
 * Takes one command line from text to reply. Handle drops blank and comment lines, Run finds the
 * first word in the table filled by the constructor, and the members the handler returns are
 * written after "ok". Whatever a handler throws is caught in Handle and answered with ok false, so
 * the next line can still run.
 */
#include "app/protocol/ProtocolSession.h"

#include "app/protocol/BoundedInput.h"
#include "app/protocol/ObjectLookup.h"

namespace pd::app {
namespace {

// Invalid UTF-8 (a name echoed from a bad line) is replaced, never allowed to throw here.
std::string Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// "ok" first, so a reader of logs sees the outcome before the details.
std::string ReplyLine(bool ok, const nlohmann::json& members) {
  std::string line = ok ? "{\"ok\":true" : "{\"ok\":false";
  // A handler with nothing to report returns null, and the reply is then just {"ok":true}.
  if (members.is_object())
    for (auto it = members.begin(); it != members.end(); ++it) line += "," + Dump(it.key()) + ":" + Dump(it.value());
  return line + "}";
}

}  // namespace

ProtocolSession::ProtocolSession(ProtocolTarget& target, const ProtocolHooks& hooks) : context_{target, hooks} {
  AddTimeCommands(table_);
  AddReadCommands(table_);
  AddPrefCommands(table_);
  AddWriteCommands(table_);
  AddInputCommands(table_);
}

nlohmann::json ProtocolSession::Run(CommandCursor& words) {
  // Handle has already returned for a line without words, so there is a first word to dereference.
  const std::string command = *words.Next();
  const auto handler = table_.find(command);
  if (handler == table_.end()) {
    std::vector<std::string> known;
    for (const auto& entry : table_) known.push_back(entry.first);
    throw CommandError("unknown command '" + ShortQuote(command) + "' (commands: " + JoinNames(known) + ")");
  }
  return handler->second(context_, words);
}

std::optional<std::string> ProtocolSession::Handle(std::string_view line) {
  CommandCursor words(line);
  // AtEnd() has to come first: on a blank line find_first_not_of gives npos, which must not be
  // used as an index.
  if (words.AtEnd() || line[line.find_first_not_of(" \t\r\n")] == '#') return std::nullopt;
  try {
    const nlohmann::json members = Run(words);
    if (context_.quitAsked) return std::nullopt;
    return ReplyLine(true, members);
  } catch (const std::exception& e) {
    return ReplyLine(false, {{"error", BoundedError(e.what())}});
  } catch (...) {
    return ReplyLine(false, {{"error", "the command failed with an unknown exception"}});
  }
}

}  // namespace pd::app
