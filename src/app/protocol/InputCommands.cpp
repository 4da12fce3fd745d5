// pointer, click, key, screenshot, service: input through the game's own input path, pictures,
// and the answers the outside services' stand-ins wait for. Each goes through a hook.
#include <cmath>

#include "app/protocol/Commands.h"
#include "app/protocol/ObjectLookup.h"
#include "app/protocol/ServiceCommands.h"
#include "platform/SceneObject.h"

namespace pd::app {
namespace {

// Both numbers and the end of the line are checked before the caller gets a point, so a malformed
// line moves or presses nothing. The labels x and y name the missing word as well as the bad
// number.
Vec2 ReadPoint(CommandCursor& words, std::string_view x, std::string_view y) {
  const double px = ParseNumber(words.Expect(x), x);
  const double py = ParseNumber(words.Expect(y), y);
  words.ExpectEnd();
  return {static_cast<float>(px), static_cast<float>(py)};
}

nlohmann::json Pointer(CommandContext& context, CommandCursor& words) {
  const ProtocolHooks& hooks = context.hooks;
  const std::string action = ExpectChoice(words, "pointer", {"down", "move", "up", "down-screen", "move-screen"});
  if (action == "up") {
    words.ExpectEnd();
    Need(hooks.pointerUp, "pointer input")();
    return nullptr;
  }
  // The prefix picks press or move and the suffix picks the units: "move-screen" gives down =
  // false and reads PX PY as window pixels, with no camera involved.
  const bool down = action.starts_with("down");
  // Both hooks have the same type, so the conditional yields the stored hook itself and the
  // reference stays valid after this statement.
  const auto& press = Need(down ? hooks.pointerDown : hooks.pointerMove, "pointer input");
  if (action.ends_with("-screen")) {
    press(ReadPoint(words, "PX", "PY"));
  } else {
    // The pointer hooks take window pixels, so a world point is converted first; if the conversion
    // throws, nothing has been pressed.
    const auto& toScreen = Need(hooks.worldToScreen, "pointer input in world coordinates");
    press(toScreen(ReadPoint(words, "X", "Y")));
  }
  return nullptr;
}

nlohmann::json Click(CommandContext& context, CommandCursor& words) {
  const auto& click = Need(context.hooks.click, "click");
  const std::string path = words.Expect("the path of a button");
  words.ExpectEnd();
  SceneObject& button = ResolveObject(context.target.World(), path);
  // Refused before the hook runs, so an inactive button costs no frames and the error names its
  // path.
  if (!button.ActiveInHierarchy()) throw CommandError("the button '" + path + "' is inactive");
  click(button);
  // The press lands in the first frame and the release in the second: the button has fired
  // when the reply comes.
  context.target.Frame();
  context.target.Frame();
  return nullptr;
}

// `key NAME` taps a key (down, and up a frame later), `key NAME down|up` holds and lets go,
// `key stick X Y` moves a controller's left stick.
nlohmann::json Key(CommandContext& context, CommandCursor& words) {
  const std::string name = words.Expect("a key name");
  if (name == "stick") {
    const Vec2 axes = ReadPoint(words, "X", "Y");
    if (!(std::abs(axes.x) <= 1.0f && std::abs(axes.y) <= 1.0f))
      throw CommandError("the stick's X and Y lie within -1..1");
    Need(context.hooks.stick, "the game controller's stick")(axes);
    return nullptr;
  }
  bool known = false;
  const std::optional<engine::NavKey> key = engine::NavKeyNamed(name, known);
  if (!known)
    throw CommandError("no key named '" + name + "' (keys: " + std::string(engine::NavKeyNames()) + ", stick X Y)");
  std::optional<std::string> action = words.Next();
  if (action && *action != "down" && *action != "up")
    throw CommandError("key " + name + " takes down, up or nothing (a tap), not '" + *action + "'");
  words.ExpectEnd();
  if (!key) return nullptr;  // a controller button that means nothing in this game
  const auto& press = Need(context.hooks.key, "keys");
  if (!action || *action == "down") press(*key, true);
  if (!action || *action == "up") press(*key, false);
  return nullptr;
}

nlohmann::json Screenshot(CommandContext& context, CommandCursor& words) {
  const auto& screenshot = Need(context.hooks.screenshot, "screenshot");
  const std::string file = words.Expect("a file name FILE.png");
  words.ExpectEnd();
  if (!file.ends_with(".png"))
    throw CommandError("screenshot writes PNG files: the name must end in .png, not '" + file + "'");
  return screenshot(file);
}

nlohmann::json Service(CommandContext&, CommandCursor& words) {
  const std::string name = words.Expect("a service name");
  const ServiceCommand* found = FindServiceCommand(name);
  if (!found)
    throw CommandError("no service named '" + name + "' (services: " + JoinNames(ServiceCommandNames()) + ")");
  // The remaining words become the handler's arguments in order, possibly none. ExpectEnd is not
  // used here, so how many are acceptable is left to the handler.
  std::vector<std::string> rest;
  while (std::optional<std::string> word = words.Next()) rest.push_back(std::move(*word));
  const ServiceCommand handler = *found;  // a copy: the handler may change the table
  handler(rest);
  return nullptr;
}

}  // namespace

void AddInputCommands(CommandTable& table) {
  table["pointer"] = &Pointer;
  table["click"] = &Click;
  table["key"] = &Key;
  table["screenshot"] = &Screenshot;
  table["service"] = &Service;
}

}  // namespace pd::app
