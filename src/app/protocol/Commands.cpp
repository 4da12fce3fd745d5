/*
 * Shared pieces for the command handlers: reading a fixed choice or a trailing JSON value from the
 * cursor, reporting clock and scene state, and building the path context for references. Both
 * readers throw CommandError on bad input and pass the user's text through ShortQuote, so the
 * reply stays short when the line was long.
 */
#include "app/protocol/Commands.h"

#include "app/protocol/BoundedInput.h"
#include "app/protocol/ObjectLookup.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace pd::app {

nlohmann::json FrameStatus(CommandContext& context) {
  const engine::Clockwork& clock = context.target.World().Clock();
  const engine::SceneManager& scenes = context.target.Scenes();
  return {{"frame", clock.frame},         {"time", clock.gameTime},       {"realtime", clock.realTime},
          {"timeScale", clock.timeScale}, {"scene", scenes.ActiveName()}, {"buildIndex", scenes.ActiveIndex()}};
}

std::string ExpectChoice(CommandCursor& words, std::string_view command,
                         std::initializer_list<std::string_view> choices) {
  std::vector<std::string> names(choices.begin(), choices.end());
  const std::string word = words.Expect(std::string(command) + " followed by one of " + JoinNames(names));
  for (const std::string_view choice : choices)
    if (word == choice) return word;
  throw CommandError(std::string(command) + " takes one of " + JoinNames(names) + ", not '" + ShortQuote(word) + "'");
}

nlohmann::json ExpectJson(CommandCursor& words, std::string_view what) {
  const std::string_view text = words.Rest();
  if (text.empty()) throw CommandError("expected " + std::string(what) + " as JSON at the end of the line");
  // Nesting is measured on the raw text before parsing, so input that is too deep is turned down
  // before the parser builds a value from it.
  if (const std::optional<std::string> deep = NestingTooDeep(text))
    throw CommandError(std::string(what) + " " + *deep + ": '" + ShortQuote(text) + "'");
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number past a double
    // The parser's message repeats the token it stopped at, which may be the whole line.
    constexpr size_t kParserMessage = 160;
    throw CommandError(std::string(what) + " is not JSON: '" + ShortQuote(text) + "' (" +
                       ShortQuote(e.what(), kParserMessage) + ")");
  }
}

engine::PathContext LivePaths(const engine::World& world) {
  // The lambda keeps world by reference and asks for the roots when it is called, so the returned
  // context must not outlive world.
  return engine::PathContext([&world] { return world.LiveRoots(); });
}

}  // namespace pd::app
