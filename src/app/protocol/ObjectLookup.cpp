/*
 * Turns the names in a command into references to objects, components, fields, operations and
 * run-wide values. A command typically goes from a path to an object, from there to a component by
 * type name, and then to a field of that component's own type. A failed lookup throws
 * CommandError, in most cases listing the names that do exist, so callers need no null check.
 * Fields and operations are searched along a type's Lineage(), which is how inherited ones are
 * found. The references point into storage owned by the world or the type registry.
 */
#include "app/protocol/ObjectLookup.h"

#include <algorithm>
#include <map>

#include "app/protocol/CommandError.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/World.h"
#include "platform/FieldCodecs.h"
#include "platform/SceneObject.h"

namespace pd::app {
namespace {

constexpr size_t kMaxListedNames = 40;

// Names as a path would write them: a name that repeats shows the indexes it takes.
std::vector<std::string> PathNames(const std::vector<SceneObject*>& objects) {
  // The map sorts by name, so this list keeps the order of first appearance. Objects Coin, Wall,
  // Coin give "Coin[0..1]" and "Wall".
  std::vector<std::string> order;
  std::map<std::string, int> count;
  for (const SceneObject* o : objects)
    if (count[o->Name()]++ == 0) order.push_back(o->Name());
  std::vector<std::string> names;
  for (const std::string& name : order) {
    const int n = count[name];
    names.push_back(n == 1 ? name : name + "[0.." + std::to_string(n - 1) + "]");
  }
  return names;
}

// Appends to the names already in into and skips repeats, so a name shared by a type and its base
// is listed once.
template <class Info>
std::vector<std::string> NamesOf(const std::vector<Info>& infos, std::vector<std::string> into = {}) {
  for (const Info& info : infos)
    if (std::find(into.begin(), into.end(), info.name) == into.end()) into.push_back(info.name);
  return into;
}

// Looks through the bases of registered types as well, so a base can be named without being
// registered itself. The match may have no statics; the caller has to check that.
const ComponentType* ClassWithStatics(std::string_view name) {
  for (const ComponentType* registered : RegisteredTypes())
    for (const ComponentType* t : registered->Lineage())
      if (t->name == name) return t;
  return nullptr;
}

}  // namespace

std::string JoinNames(const std::vector<std::string>& names) {
  if (names.empty()) return "none";
  std::string out;
  // With 42 names the first 40 are written, followed by " … and 2 more".
  for (size_t i = 0; i < names.size() && i < kMaxListedNames; ++i) out += (i ? ", " : "") + names[i];
  if (names.size() > kMaxListedNames) out += " … and " + std::to_string(names.size() - kMaxListedNames) + " more";
  return out;
}

SceneObject& ResolveObject(const engine::World& world, std::string_view path) {
  if (path.empty()) throw CommandError("expected an object path, got an empty one");
  const std::vector<SceneObject*> roots = world.LiveRoots();
  // The whole path is tried first; the walk below serves only to explain a failure.
  if (SceneObject* found = engine::FindByPath(roots, path)) return *found;
  // Say where the path stops: the deepest part that resolves, and what lies under it.
  std::string reached;
  // For "A/B/C" where A has no child B, "A" resolves and "A/B" does not, so the error names B and
  // lists the children of A.
  for (const std::string_view step : engine::SplitPath(path)) {
    const std::string part(step);
    const std::string next = reached.empty() ? part : reached + "/" + part;
    if (!engine::FindByPath(roots, next)) {
      if (reached.empty())
        throw CommandError("no object at path '" + std::string(path) + "': no root named '" + part +
                           "' (roots: " + JoinNames(PathNames(roots)) + ")");
      // reached resolved against these same roots in the round before, so the result can be
      // dereferenced without a check.
      const SceneObject& parent = *engine::FindByPath(roots, reached);
      throw CommandError("no object at path '" + std::string(path) + "': '" + reached + "' has no child '" + part +
                         "' (children: " + JoinNames(PathNames(parent.Children())) + ")");
    }
    reached = next;
  }
  // Gets here only if every prefix rebuilt from the steps resolves although the path as given did
  // not, or if there are no steps at all.
  throw CommandError("no object at path '" + std::string(path) + "'");
}

std::pair<std::string, std::string> SplitMember(std::string_view text, std::string_view form) {
  // Only the first dot splits: "A.b.c" gives "A" and "b.c". Text such as ".b" or "A." is refused,
  // so neither half is ever empty.
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size())
    throw CommandError("expected " + std::string(form) + ", got '" + std::string(text) + "'");
  return {std::string(text.substr(0, dot)), std::string(text.substr(dot + 1))};
}

Component& ComponentOn(const SceneObject& object, std::string_view typeName) {
  if (Component* c = object.FindComponent(typeName)) return *c;
  std::vector<std::string> names;
  for (const auto& c : object.Components()) names.push_back(c->Type().name);
  throw CommandError("'" + engine::PathOf(object) + "' has no component '" + std::string(typeName) +
                     "' (components: " + JoinNames(names) + ")");
}

const FieldInfo& FieldOf(const ComponentType& type, std::string_view name) {
  std::vector<std::string> names;
  for (const ComponentType* t : type.Lineage()) {
    // The first type in the lineage that has the field wins. The names of the types passed over
    // are gathered on the way, so the error can list them all without a second walk.
    if (const FieldInfo* f = t->FindField(name)) return *f;
    names = NamesOf(t->fields, std::move(names));
  }
  throw CommandError(type.name + " has no field '" + std::string(name) + "' (fields: " + JoinNames(names) + ")");
}

const OperationInfo& OperationOf(const ComponentType& type, std::string_view name) {
  std::vector<std::string> names;
  for (const ComponentType* t : type.Lineage()) {
    if (const OperationInfo* o = t->FindOperation(name)) return *o;
    names = NamesOf(t->operations, std::move(names));
  }
  throw CommandError(type.name + " has no operation '" + std::string(name) + "' (operations: " + JoinNames(names) +
                     ")");
}

const StaticInfo& StaticOf(std::string_view className, std::string_view name) {
  const ComponentType* type = ClassWithStatics(className);
  // A class that exists but has no run-wide values is answered like an unknown one, with the
  // classes that do have some.
  if (!type || type->statics.empty()) {
    std::vector<std::string> classes;
    for (const std::string& known : KnownTypeNames()) {
      const ComponentType* t = ClassWithStatics(known);
      if (t && !t->statics.empty()) classes.push_back(known);
    }
    throw CommandError("no class '" + std::string(className) +
                       "' with run-wide values (classes: " + JoinNames(classes) + ")");
  }
  if (const StaticInfo* s = type->FindStatic(name)) return *s;
  throw CommandError(type->name + " has no run-wide value '" + std::string(name) +
                     "' (values: " + JoinNames(NamesOf(type->statics)) + ")");
}

std::vector<std::string> KnownTypeNames() {
  std::vector<std::string> names;
  for (const ComponentType* registered : RegisteredTypes())
    for (const ComponentType* t : registered->Lineage())
      if (std::find(names.begin(), names.end(), t->name) == names.end()) names.push_back(t->name);
  return names;
}

}  // namespace pd::app
