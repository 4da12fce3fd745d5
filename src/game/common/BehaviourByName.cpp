// Finds behaviours by the names the type registry knows them by, and calls their registered
// operations as a button binding would.
#include "common/BehaviourByName.h"

#include "platform/Fields.h"
#include "platform/World.h"

namespace pindrelle {

pd::Component* BehaviourNamed(const pd::SceneObject& object, std::string_view typeName) {
  return object.FindComponent(typeName);
}

pd::SceneObject* FindInChildrenWithBehaviour(pd::SceneObject& object, std::string_view typeName) {
  if (BehaviourNamed(object, typeName)) return &object;
  for (pd::SceneObject* child : object.Children())
    if (pd::SceneObject* found = FindInChildrenWithBehaviour(*child, typeName)) return found;
  return nullptr;
}

pd::SceneObject* FindObjectWithBehaviour(std::string_view typeName) {
  for (pd::SceneObject* root : pd::RootObjects())
    if (pd::SceneObject* found = FindInChildrenWithBehaviour(*root, typeName)) return found;
  return nullptr;
}

bool CallOperation(const pd::Ref<pd::SceneObject>& object, std::string_view typeName, std::string_view operation) {
  if (!object) return false;
  pd::Component* behaviour = BehaviourNamed(*object, typeName);
  if (!behaviour) return false;
  const pd::OperationInfo* op = behaviour->Type().FindOperation(operation);
  if (!op || op->arity != 0) return false;
  op->invoke(*behaviour, nullptr);
  return true;
}

namespace {

// Flags carry no references, so no object is ever named.
struct NoReferences final : pd::FieldContext {
  pd::SceneObject* ResolveObject(const pd::Json&) const override { throw pd::FieldError("a flag names no object"); }
  pd::Json DescribeObject(const pd::SceneObject*) const override { return nullptr; }
};

const pd::FieldInfo* FieldOf(const pd::Component& behaviour, std::string_view field) {
  for (const pd::ComponentType* type = &behaviour.Type(); type; type = type->base)
    if (const pd::FieldInfo* info = type->FindField(field)) return info;
  return nullptr;
}

}  // namespace

std::optional<bool> ReadFlag(const pd::Ref<pd::SceneObject>& object, std::string_view typeName, std::string_view field) {
  if (!object) return std::nullopt;
  const pd::Component* behaviour = BehaviourNamed(*object, typeName);
  const pd::FieldInfo* info = behaviour ? FieldOf(*behaviour, field) : nullptr;
  if (!info || !info->get) return std::nullopt;
  const pd::Json value = info->get(*behaviour, NoReferences{});
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

bool WriteFlag(const pd::Ref<pd::SceneObject>& object, std::string_view typeName, std::string_view field, bool value) {
  if (!object) return false;
  pd::Component* behaviour = BehaviourNamed(*object, typeName);
  const pd::FieldInfo* info = behaviour ? FieldOf(*behaviour, field) : nullptr;
  if (!info || !info->set) return false;
  info->set(*behaviour, value, NoReferences{});
  return true;
}

}  // namespace pindrelle
