/*
 * Resolves bindings to a live object, component and operation, and calls them. InvokeBindings
 * resolves each binding just before its call, so it sees what earlier calls in the same list
 * changed. Problems in resolving travel as BindingError up to InvokeBindings, which logs them and
 * goes on.
 */
#include "engine/ui/UiBindings.h"

#include "engine/core/ObjectPaths.h"
#include "engine/core/World.h"
#include "platform/FieldCodecs.h"
#include "platform/Log.h"

namespace pd::engine {
namespace {

// Paths starting with a dot are relative to source: "./Icon" searches for "Icon" from source,
// "../Icon" from its parent. Other paths are searched from the live roots. Gives nullptr for a
// parent path when source has no parent.
SceneObject* FindTarget(const std::string& path, SceneObject& source) {
  if (path == ".") return &source;
  if (path.starts_with("./")) return source.FindChild(std::string_view(path).substr(2));
  // The parent: a button inside a copied template (a tile's lock) calls its tile.
  if (path == "..") return source.Parent();
  if (path.starts_with("../")) return source.Parent() ? source.Parent()->FindChild(std::string_view(path).substr(3)) : nullptr;
  return FindByPath(World::Get().LiveRoots(), path);
}

// The first match in lineage order wins when two types of the lineage share an operation name.
const OperationInfo* FindOperation(const Component& component, std::string_view name) {
  for (const ComponentType* t : component.Type().Lineage())
    if (const OperationInfo* op = t->FindOperation(name)) return op;
  return nullptr;
}

std::string NamesOfComponents(const SceneObject& object) {
  std::string names;
  for (const auto& c : object.Components()) names += (names.empty() ? "" : ", ") + c->Type().name;
  return names.empty() ? "none" : names;
}

// Walks the same lineage as FindOperation, so the error message lists just the names that would
// have matched.
std::string NamesOfOperations(const Component& component) {
  std::string names;
  for (const ComponentType* t : component.Type().Lineage())
    for (const OperationInfo& op : t->operations) names += (names.empty() ? "" : ", ") + op.name;
  return names.empty() ? "none" : names;
}

}  // namespace

// The result holds plain pointers into the live object, so use it at once and do not keep it
// across calls.
ResolvedBinding ResolveBinding(const UiBinding& binding, SceneObject& source) {
  SceneObject* target = FindTarget(binding.target, source);
  if (!target) throw BindingError("no object at path '" + binding.target + "'");
  Component* component = target->FindComponent(binding.component);
  if (!component)
    throw BindingError("'" + binding.target + "' has no " + binding.component +
                       " (it has: " + NamesOfComponents(*target) + ")");
  const OperationInfo* operation = FindOperation(*component, binding.operation);
  if (!operation)
    throw BindingError(binding.component + " has no operation " + binding.operation +
                       " (operations: " + NamesOfOperations(*component) + ")");
  return {component, operation};
}

void InvokeBindings(const std::vector<UiBinding>& bindings, const Component& source, std::string_view event,
                    const Json& value) {
  // A copy: an operation may change the list it was called from.
  const std::vector<UiBinding> calls = bindings;
  for (const UiBinding& binding : calls) {
    // Built before the call, so a log line names the object as it stood before the operation ran.
    const std::string where = std::string(source.Type().name) + " on '" + PathOf(source.Object()) + "' " +
                              std::string(event) + " binding '" + DescribeBinding(binding) + "'";
    // The try sits inside the loop so that a failed binding does not stop the next. BindingError
    // is derived from std::exception and must be caught ahead of it, or a wrong name would be
    // logged as an error instead of a warning.
    try {
      const ResolvedBinding resolved = ResolveBinding(binding, source.Object());
      // The binding's own argument wins over the event's value: with argument 1 and an event value
      // of 0.5, the operation gets 1.
      const Json argument = binding.argument.IsNull() ? value : ParseJsonText(binding.argument);
      // Reached when both the binding and the event give null; operations without an argument skip
      // this test.
      if (resolved.operation->arity == 1 && argument.is_null())
        throw FieldError("the operation takes an argument and none was given");
      resolved.operation->invoke(*resolved.component, argument);
    } catch (const BindingError& e) {
      Log::Warning(where + ": " + e.what());
    } catch (const FieldError& e) {
      Log::Warning(where + ": " + e.what());
    } catch (const std::exception& e) {
      Log::Error(where + " failed: " + e.what());
    }
  }
}

}  // namespace pd::engine
