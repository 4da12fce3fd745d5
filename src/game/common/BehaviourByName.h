#pragma once
// Reaching a behaviour of a later subsystem by its registered type name, before its class
// exists (the loss interstitial, the cross-promotion manager). The object is held as a Ref;
// the behaviour and its public operation are looked up at use.
// NOTE: once those classes exist, their holders switch to typed Refs and direct calls, as the
// win settlement and the paint explosion have; then this unit goes.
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
/// The same for a public operation that takes one argument, passed as its JSON value.
bool CallOperation(const pd::Ref<pd::SceneObject>& object, std::string_view typeName, std::string_view operation,
                   const pd::Json& argument);

}  // namespace pindrelle
