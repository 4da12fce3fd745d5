// get, find, tree, events: the commands that read the game without changing it.
#include <algorithm>

#include "app/protocol/Commands.h"
#include "app/protocol/ObjectLookup.h"
#include "app/protocol/ObjectReport.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/World.h"
#include "engine/events/EventLog.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneManager.h"
#include "platform/Layers.h"

namespace pd::app {
namespace {

// Wraps a result as the member "value", which the session's ReplyLine then prints after "ok".
nlohmann::json Value(nlohmann::json value) { return {{"value", std::move(value)}}; }

nlohmann::json SceneValue(CommandContext& context) {
  const engine::Clockwork& clock = context.target.World().Clock();
  const engine::SceneManager& scenes = context.target.Scenes();
  return {{"name", scenes.ActiveName()},
          {"buildIndex", scenes.ActiveIndex()},
          {"sceneCount", engine::CurrentBuildList().scenes.size()},
          {"timeScale", clock.timeScale},
          {"time", clock.gameTime},
          {"realtime", clock.realTime},
          {"frame", clock.frame}};
}

// SplitMember cuts at the first dot: Score.best gives the class Score and the value best.
// ExpectEnd runs before the lookup, so a surplus word is reported ahead of an unknown name.
nlohmann::json StaticValue(CommandContext& context, CommandCursor& words) {
  const auto [className, name] = SplitMember(words.Expect("CLASS.FIELD"), "CLASS.FIELD");
  words.ExpectEnd();
  return StaticOf(className, name).get(LivePaths(context.target.World()));
}

// Works inward from object to component to field, and each lookup throws if its name is missing.
// The object is resolved before the second word is read, so a bad path is reported even when
// COMPONENT.FIELD is absent. The field is looked up on component.Type(), not on the name typed,
// which may be that of a base.
nlohmann::json FieldValue(CommandContext& context, CommandCursor& words) {
  const engine::World& world = context.target.World();
  const SceneObject& object = ResolveObject(world, words.Expect("an object path"));
  const auto [typeName, name] = SplitMember(words.Expect("COMPONENT.FIELD"), "COMPONENT.FIELD");
  words.ExpectEnd();
  const Component& component = ComponentOn(object, typeName);
  return FieldOf(component.Type(), name).get(component, LivePaths(world));
}

// The path of the button the keys' focus shows on, or null while it is hidden.
nlohmann::json FocusValue() {
  // No input system and no focused button both give null, so the command does not fail while there
  // is no input.
  const engine::InputSystem* input = engine::InputSystem::Current();
  const Button* focused = input ? input->Focus().Focused() : nullptr;
  return focused ? nlohmann::json(engine::PathOf(focused->Object())) : nlohmann::json(nullptr);
}

nlohmann::json Get(CommandContext& context, CommandCursor& words) {
  const std::string what = ExpectChoice(words, "get", {"scene", "static", "field", "object", "focus"});
  if (what == "scene") {
    words.ExpectEnd();
    return Value(SceneValue(context));
  }
  if (what == "focus") {
    words.ExpectEnd();
    return Value(FocusValue());
  }
  // StaticValue and FieldValue read the rest of the line and call ExpectEnd themselves.
  if (what == "static") return Value(StaticValue(context, words));
  if (what == "field") return Value(FieldValue(context, words));
  const SceneObject& object = ResolveObject(context.target.World(), words.Expect("an object path"));
  words.ExpectEnd();
  return Value(DescribeObject(object, context.hooks));
}

// Throws on a negative index, so a misspelt layer name is an error that lists the layers.
int LayerIndexOf(const std::string& name) {
  const int index = Layers::IndexOf(name);
  if (index < 0)
    throw CommandError("no layer named '" + name + "' (layers: " + JoinNames(engine::CurrentBuildList().layers) + ")");
  return index;
}

// Returns the name unchanged once it is known to exist, so that a misspelt type is an error while
// a real type that no object carries gives an empty list.
std::string KnownTypeName(const std::string& name) {
  const std::vector<std::string> known = KnownTypeNames();
  if (std::find(known.begin(), known.end(), name) == known.end())
    throw CommandError("no component type named '" + name + "' (types: " + JoinNames(known) + ")");
  return name;
}

// A tag or name that matches nothing gives an empty list, while an unknown layer or component type
// throws. Layer and type are checked once, before the walk over the objects.
nlohmann::json Find(CommandContext& context, CommandCursor& words) {
  const std::string by = ExpectChoice(words, "find", {"tag", "name", "layer", "component"});
  const std::string key = words.Expect("the " + by + " to find");
  words.ExpectEnd();
  const engine::World& world = context.target.World();
  if (by == "tag") return Value(FindPaths(world, [&](const SceneObject& o) { return o.Tag() == key; }));
  if (by == "name") return Value(FindPaths(world, [&](const SceneObject& o) { return o.Name() == key; }));
  if (by == "layer") {
    const int layer = LayerIndexOf(key);
    return Value(FindPaths(world, [&](const SceneObject& o) { return o.Layer() == layer; }));
  }
  const std::string type = KnownTypeName(key);
  return Value(FindPaths(world, [&](const SceneObject& o) { return o.FindComponent(type) != nullptr; }));
}

// The answer is an array even for a single path, so a reader handles one tree and many alike.
nlohmann::json Tree(CommandContext& context, CommandCursor& words) {
  const std::optional<std::string> path = words.Next();
  words.ExpectEnd();
  const engine::World& world = context.target.World();
  nlohmann::json trees = nlohmann::json::array();
  if (path) {
    trees.push_back(TreeOf(ResolveObject(world, *path)));
    return Value(std::move(trees));
  }
  for (const SceneObject* root : world.LiveRoots()) trees.push_back(TreeOf(*root));
  return Value(std::move(trees));
}

// ExpectEnd comes first so that a line with a surplus word fails without draining the log.
nlohmann::json Events(CommandContext&, CommandCursor& words) {
  words.ExpectEnd();
  return Value(engine::EventLog::Drain());
}

}  // namespace

// ProtocolSession's constructor calls this; the keys are also among the names its unknown-command
// error lists.
void AddReadCommands(CommandTable& table) {
  table["get"] = &Get;
  table["find"] = &Find;
  table["tree"] = &Tree;
  table["events"] = &Events;
}

}  // namespace pd::app
