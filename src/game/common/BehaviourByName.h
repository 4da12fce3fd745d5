#pragma once
// Reaching a behaviour of a later subsystem by its registered type name, before its class
// exists (the win settlement LevelWon, the loss interstitial, the paint explosion). The
// object is held as a Ref; the behaviour and its public operation are looked up at use.
// NOTE: once those classes exist, their holders should switch to typed Refs and direct calls.
#include <optional>
#include <string_view>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace pindrelle {

/// The behaviour of that type name on the object, or nullptr.
pd::Component* BehaviourNamed(const pd::SceneObject& object, std::string_view typeName);
/// The first object, depth first from `object` itself, inactive ones included, carrying a
/// behaviour of that type name; nullptr when none does.
pd::SceneObject* FindInChildrenWithBehaviour(pd::SceneObject& object, std::string_view typeName);
/// The first object of the loaded scenes, inactive ones included, carrying a behaviour of
/// that type name; nullptr when none does.
pd::SceneObject* FindObjectWithBehaviour(std::string_view typeName);
/// Calls the argument-less public operation of the object's behaviour of that type name.
/// False (and nothing happens) when the object, the behaviour or the operation is missing.
bool CallOperation(const pd::Ref<pd::SceneObject>& object, std::string_view typeName, std::string_view operation);
/// The yes/no field (or property) of that name of the object's behaviour of that type name;
/// empty when the object, the behaviour or a yes/no field of that name is missing.
std::optional<bool> ReadFlag(const pd::Ref<pd::SceneObject>& object, std::string_view typeName, std::string_view field);
/// Sets that yes/no field; false (and nothing changes) when it is missing.
bool WriteFlag(const pd::Ref<pd::SceneObject>& object, std::string_view typeName, std::string_view field, bool value);

}  // namespace pindrelle
