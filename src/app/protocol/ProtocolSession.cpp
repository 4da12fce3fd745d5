#include "app/protocol/ProtocolSession.h"

#include "app/protocol/BoundedInput.h"
#include "app/protocol/ObjectLookup.h"
#include "app/protocol/ReplyOutput.h"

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

// A blank line, or one whose first non-blank character is '#': no command, and no reply.
bool IsNoCommand(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t\r\n");
  return first == std::string_view::npos || line[first] == '#';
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
  if (IsNoCommand(line)) return std::nullopt;
  CommandCursor words(line);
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

void ProtocolSession::Serve(std::istream& in, ReplyOutput& out) {
  while (!QuitAsked()) {
    const CommandLineRead line = ReadCommandLine(in);
    if (line.ended) return;
    // A long comment is still no command: judged by the start that was kept.
    if (line.TooLong() && IsNoCommand(line.text)) continue;
    const std::optional<std::string> reply =
        line.TooLong() ? ReplyLine(false, {{"error", LineTooLong(line)}}) : Handle(line.text);
    if (reply && !out.Write(*reply)) return;  // the reader has gone: nobody to answer
  }
}

}  // namespace pd::app
