#pragma once
// The protocol's command handlers, grouped by what they touch, and the pieces they share.
// A handler reads its words from the cursor and returns the members of its reply beside
// "ok":true (an object, or null for none); it throws CommandError when the command fails.
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/protocol/CommandCursor.h"
#include "app/protocol/CommandError.h"
#include "app/protocol/ProtocolHooks.h"
#include "app/protocol/ProtocolTarget.h"
#include "engine/scene/PathContext.h"

namespace pd::app {

/// What every handler works on.
struct CommandContext {
  ProtocolTarget& target;
  const ProtocolHooks& hooks;
  bool quitAsked = false;  // set by `quit`: the session ends without a reply
};

using CommandHandler = nlohmann::json (*)(CommandContext& context, CommandCursor& words);
using CommandTable = std::map<std::string, CommandHandler, std::less<>>;

/// step, wait, load, restart, quit.
void AddTimeCommands(CommandTable& table);
/// get, find, tree, events.
void AddReadCommands(CommandTable& table);
/// prefs, pref get|set|clear.
void AddPrefCommands(CommandTable& table);
/// set, call, clock.
void AddWriteCommands(CommandTable& table);
/// pointer, click, key, screenshot, service.
void AddInputCommands(CommandTable& table);

/// Most frames one command may run (about 4.6 hours of game): a typo must not hang a test.
inline constexpr long long kMaxFramesPerCommand = 1'000'000;
/// Real seconds of one headless frame.
inline constexpr double kFrameSeconds = 1.0 / 60.0;

/// frame, time (game s), realtime (real s), timeScale, scene, buildIndex: the state after
/// step, wait, load and restart.
nlohmann::json FrameStatus(CommandContext& context);
/// The next word, which must be one of `choices`; throws naming the command and listing them.
std::string ExpectChoice(CommandCursor& words, std::string_view command,
                         std::initializer_list<std::string_view> choices);
/// The rest of the line as a JSON value; throws saying what was expected and why it failed.
nlohmann::json ExpectJson(CommandCursor& words, std::string_view what);
/// References read and written by path from the live roots (survivors included).
engine::PathContext LivePaths(const engine::World& world);
/// hook itself, or a CommandError saying `what` is not available yet.
template <class Hook>
const Hook& Need(const Hook& hook, std::string_view what) {
  if (!hook) throw CommandError(std::string(what) + " is not available yet");
  return hook;
}

}  // namespace pd::app
