/*
 * Passes short texts to whichever message box is live. OnWake claims the static slot, after which
 * ShowMessageToPlayer needs no reference to the box from its callers.
 */
#include "social/NotifyPlayerMessage.h"

#include "platform/Log.h"
#include "platform/Notices.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace pindrelle {

void NotifyPlayerMessage::Describe(pd::Fields<NotifyPlayerMessage>& f) {
  f.Static("_instance", &_instance)
      .Static("messageToPlayer", &messageToPlayer)
      .Static("messageBoxAnimator", &messageBoxAnimator);
}

void NotifyPlayerMessage::OnWake() {
  if (_instance && _instance.Get() != this) {
    pd::Destroy(Object());
    return;
  }
  _instance = this;
}

void NotifyPlayerMessage::ShowMessageToPlayer(const std::string& message) {
  NotifyPlayerMessage* box = _instance.Get();
  if (!box) {
    pd::Log::Info("message box: \"" + message + "\" dropped: this scene has no message box");
    return;
  }
  // Parts found for an earlier box may have gone with its scene, so both are looked up in the
  // present one.
  messageBoxAnimator = box->Object().GetComponentInChildren<pd::Animator>(true);
  messageToPlayer = box->Object().GetComponentInChildren<pd::Text>(true);
  // The text is set before the trigger so that the animation starts with the new message. A
  // missing part is skipped, and the notice still goes out.
  if (pd::Text* label = messageToPlayer.Get()) label->text = message;
  if (pd::Animator* animator = messageBoxAnimator.Get()) animator->SetTrigger(kShowTrigger);
  pd::Notices::Shown(message);
}

}  // namespace pindrelle
