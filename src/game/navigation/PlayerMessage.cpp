/*
 * Hands a text to the message box without naming its class: the object is found by behaviour name,
 * then the operation by its own name. A missing object, behaviour or fitting operation ends in the
 * log line.
 */
#include "navigation/PlayerMessage.h"

#include <string>

#include "common/BehaviourByName.h"
#include "platform/Fields.h"
#include "platform/Log.h"

namespace pindrelle {

namespace {
constexpr std::string_view kMessageBox = "NotifyPlayerMessage";
constexpr std::string_view kShow = "ShowMessageToPlayer";
}  // namespace

void ShowMessageToPlayer(std::string_view message) {
  if (pd::SceneObject* box = FindObjectWithBehaviour(kMessageBox)) {
    pd::Component* behaviour = BehaviourNamed(*box, kMessageBox);
    const pd::OperationInfo* show = behaviour ? behaviour->Type().FindOperation(kShow) : nullptr;
    // The call below passes exactly one JSON string, so an operation of another arity is not
    // invoked.
    if (show && show->arity == 1) {
      show->invoke(*behaviour, pd::Json(std::string(message)));
      return;
    }
  }
  pd::Log::Info("message for the player (no message box in this scene): " + std::string(message));
}

}  // namespace pindrelle
