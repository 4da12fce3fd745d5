/*
 * Builds the JSON that shows objects to a protocol client: one object in full, a nested tree of
 * names and flags, or a flat list of matching paths. The full description ends with the hooks'
 * describers, which add keys to the same object, while the tree recurses through the children and
 * the list comes from one walk over the world.
 */
#include "app/protocol/ObjectReport.h"

#include "engine/core/ObjectPaths.h"
#include "engine/core/World.h"
#include "platform/FieldCodecs.h"
#include "platform/Layers.h"
#include "platform/SceneObject.h"

namespace pd::app {
namespace {

nlohmann::json Vector(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

}  // namespace

nlohmann::json DescribeObject(const SceneObject& object, const ProtocolHooks& hooks) {
  const Transform& t = object.GetTransform();
  nlohmann::json components = nlohmann::json::array();
  for (const auto& c : object.Components()) components.push_back(c->Type().name);
  nlohmann::json out = {{"name", object.Name()},
                        {"tag", object.Tag()},
                        {"layer", Layers::NameOf(object.Layer())},
                        {"activeSelf", object.ActiveSelf()},
                        {"activeInHierarchy", object.ActiveInHierarchy()},
                        {"position", Vector(t.Position())},
                        {"localPosition", Vector(t.LocalPosition())},
                        {"localScale", Vector(t.LocalScale())},
                        {"rotation", t.Rotation()},
                        {"components", std::move(components)}};
  // Describers run last and in the order they were added, each seeing the keys written so far, so
  // one can replace a basic key.
  for (const auto& describe : hooks.describers) describe(object, out);
  return out;
}

nlohmann::json TreeOf(const SceneObject& object) {
  // Starts as an array so that an object without children reports [] and not null.
  nlohmann::json children = nlohmann::json::array();
  for (const SceneObject* child : object.Children()) children.push_back(TreeOf(*child));
  return {{"name", object.Name()},
          {"activeSelf", object.ActiveSelf()},
          {"activeInHierarchy", object.ActiveInHierarchy()},
          {"children", std::move(children)}};
}

nlohmann::json FindPaths(const engine::World& world, const std::function<bool(const SceneObject&)>& match) {
  nlohmann::json active = nlohmann::json::array();
  nlohmann::json inactive = nlohmann::json::array();
  world.ForEachLiveObject([&](SceneObject& o) {
    if (o.IsDestroyPending() || !match(o)) return;
    (o.ActiveInHierarchy() ? active : inactive).push_back(engine::PathOf(o));
  });
  // Appended after the walk, which keeps walk order within each group: active A, inactive B,
  // active C gives A, C, B.
  for (auto& path : inactive) active.push_back(std::move(path));
  return active;
}

}  // namespace pd::app
