// step, wait, load, restart, quit: the commands that move time and scenes.
#include <limits>

#include "app/protocol/Commands.h"
#include "app/protocol/ObjectLookup.h"
#include "engine/core/World.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneManager.h"

namespace pd::app {
namespace {

nlohmann::json Step(CommandContext& context, CommandCursor& words) {
  const std::optional<std::string> count = words.Next();
  words.ExpectEnd();
  // With no count one frame runs; a count of 0 runs none and only reports the status.
  const long long frames = count ? ParseWholeNumber(*count, "step's frame count", 0, kMaxFramesPerCommand) : 1;
  for (long long i = 0; i < frames; ++i) context.target.Frame();
  return FrameStatus(context);
}

nlohmann::json Wait(CommandContext& context, CommandCursor& words) {
  const std::string text = words.Expect("the seconds to wait");
  words.ExpectEnd();
  const double seconds = ParseNumber(text, "wait's seconds");
  // The longest wait is the time that kMaxFramesPerCommand frames of kFrameSeconds cover, so one
  // wait is bound by the same frame limit as one step.
  const double longest = static_cast<double>(kMaxFramesPerCommand) * kFrameSeconds;
  if (seconds < 0.0 || seconds > longest)
    throw CommandError("wait takes 0.." + std::to_string(static_cast<long long>(longest)) + " seconds, not " + text);
  // Frames until the real clock has moved on that far; the slack absorbs float frame lengths.
  const engine::Clockwork& clock = context.target.World().Clock();
  // With realTime at 10 and a wait of 0.5, until is 10.499999, so a clock that rounding leaves at
  // 10.4999995 ends the wait instead of costing one more frame. A wait of 0 runs no frame at all.
  const double until = clock.realTime + seconds - 1e-6;
  // The frame count ends the loop even if realTime never gets as far as until.
  for (long long i = 0; i < kMaxFramesPerCommand && clock.realTime < until; ++i) context.target.Frame();
  return FrameStatus(context);
}

// A build index when the word is all digits, otherwise a scene name of the build list.
int BuildIndexOf(const std::string& scene) {
  const std::vector<std::string>& scenes = engine::CurrentBuildList().scenes;
  // An all-digit word is read as an index even when a scene bears that name; "-1" holds a
  // non-digit, so it is looked up as a name.
  const bool isIndex = !scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos;
  const long long index = isIndex ? ParseWholeNumber(scene, "the build index", 0, std::numeric_limits<int>::max())
                                  : engine::CurrentBuildList().IndexOf(scene);
  if (index < 0)
    throw CommandError("no scene named '" + scene + "' in the build list (scenes: " + JoinNames(scenes) + ")");
  // Only a typed index can be too large here: with three scenes, "3" gets past the test above and
  // is refused, since 0..2 are valid.
  if (index >= static_cast<long long>(scenes.size()))
    throw CommandError("no scene at build index " + scene + " (scenes: " + JoinNames(scenes) + ")");
  return static_cast<int>(index);
}

nlohmann::json Load(CommandContext& context, CommandCursor& words) {
  const int index = BuildIndexOf(words.Expect("a scene name or build index"));
  words.ExpectEnd();
  engine::SceneManager& scenes = context.target.Scenes();
  // A refused request throws before any frame runs. A failure that arises during the frame shows
  // only in LastError, which is why it is read again afterwards.
  if (!scenes.RequestLoad(index)) throw CommandError(scenes.LastError());
  context.target.Frame();
  if (!scenes.LastError().empty()) throw CommandError("load failed: " + scenes.LastError());
  return FrameStatus(context);
}

nlohmann::json Restart(CommandContext& context, CommandCursor& words) {
  words.ExpectEnd();
  context.target.Restart();
  return FrameStatus(context);
}

nlohmann::json Quit(CommandContext& context, CommandCursor& words) {
  words.ExpectEnd();
  // Only raises a flag and returns; acting on it is left to the holder of the context.
  context.quitAsked = true;
  return nullptr;
}

}  // namespace

void AddTimeCommands(CommandTable& table) {
  table["step"] = &Step;
  table["wait"] = &Wait;
  table["load"] = &Load;
  table["restart"] = &Restart;
  table["quit"] = &Quit;
}

}  // namespace pd::app
