// pointer, click, key, screenshot, service: input through the game's own input path, pictures,
// and the answers the outside services' stand-ins wait for. Each goes through a hook.
#include "app/protocol/Commands.h"
#include "app/protocol/ObjectLookup.h"
#include "app/protocol/ServiceCommands.h"
#include "platform/SceneObject.h"

namespace pd::app {
namespace {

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
  const bool down = action.starts_with("down");
  const auto& press = Need(down ? hooks.pointerDown : hooks.pointerMove, "pointer input");
  if (action.ends_with("-screen")) {
    press(ReadPoint(words, "PX", "PY"));
  } else {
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
  if (!button.ActiveInHierarchy()) throw CommandError("the button '" + path + "' is inactive");
  click(button);
  // The press lands in the first frame and the release in the second: the button has fired
  // when the reply comes.
  context.target.Frame();
  context.target.Frame();
  return nullptr;
}

nlohmann::json Key(CommandContext& context, CommandCursor& words) {
  ExpectChoice(words, "key", {"back"});
  words.ExpectEnd();
  Need(context.hooks.keyBack, "the back key")();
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
