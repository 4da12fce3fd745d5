// Finds behaviours by the names the type registry knows them by, and calls their registered
// operations as a button binding would.
#include "common/BehaviourByName.h"

#include "platform/Fields.h"
#include "platform/World.h"

namespace pindrelle {

pd::Component* BehaviourNamed(const pd::SceneObject& object, std::string_view typeName) {
  return object.FindComponent(typeName);
}

// Tests the object before its children and finishes one child's whole subtree before the next, so
// a deep match under the first child wins over a shallow one under the second.
pd::SceneObject* FindInChildrenWithBehaviour(pd::SceneObject& object, std::string_view typeName) {
  if (BehaviourNamed(object, typeName)) return &object;
  for (pd::SceneObject* child : object.Children())
    if (pd::SceneObject* found = FindInChildrenWithBehaviour(*child, typeName)) return found;
  return nullptr;
}

pd::SceneObject* FindObjectWithBehaviour(std::string_view typeName) {
  // Roots are searched in the order RootObjects gives them, and the search stops at the first
  // match.
  for (pd::SceneObject* root : pd::RootObjects())
    if (pd::SceneObject* found = FindInChildrenWithBehaviour(*root, typeName)) return found;
  return nullptr;
}

bool CallOperation(const pd::Ref<pd::SceneObject>& object, std::string_view typeName, std::string_view operation) {
  if (!object) return false;
  pd::Component* behaviour = BehaviourNamed(*object, typeName);
  if (!behaviour) return false;
  const pd::OperationInfo* op = behaviour->Type().FindOperation(operation);
  // An operation that takes an argument counts as missing here, so it is not run without one; the
  // other overload serves it.
  if (!op || op->arity != 0) return false;
  // The null fills the argument slot that invoke has for every operation.
  op->invoke(*behaviour, nullptr);
  return true;
}

// Mirrors the overload above but accepts only operations with exactly one argument. True means the
// operation was invoked; it says nothing about what it achieved.
bool CallOperation(const pd::Ref<pd::SceneObject>& object, std::string_view typeName, std::string_view operation,
                   const pd::Json& argument) {
  if (!object) return false;
  pd::Component* behaviour = BehaviourNamed(*object, typeName);
  if (!behaviour) return false;
  const pd::OperationInfo* op = behaviour->Type().FindOperation(operation);
  if (!op || op->arity != 1) return false;
  op->invoke(*behaviour, argument);
  return true;
}

}  // namespace pindrelle
