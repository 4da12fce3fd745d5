#pragma once
// The message box: the one place short texts are told to the player ("You signed out" …).
// One live box at a time; a box met while another lives destroys its own object, and the box
// of a newly loaded scene takes over once the previous one went with its scene.
#include <string>

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/UiText.h"

namespace pindrelle {

class NotifyPlayerMessage : public pd::BehaviourOf<NotifyPlayerMessage> {
 public:
  static constexpr const char* kTypeName = "NotifyPlayerMessage";
  /// The trigger whose animation shows the box with its text and hides it again.
  static constexpr const char* kShowTrigger = "ShowMessage";

  static inline pd::Ref<NotifyPlayerMessage> _instance;    ///< the live box
  static inline pd::Ref<pd::Text> messageToPlayer;         ///< its label, found again at each message
  static inline pd::Ref<pd::Animator> messageBoxAnimator;  ///< its state machine, likewise

  static void Describe(pd::Fields<NotifyPlayerMessage>& f);

  /// Becomes the live box, or destroys its object when another box lives.
  void OnWake() override;

  /// Shows message in the live box (replacing one on screen); dropped when there is no box.
  static void ShowMessageToPlayer(const std::string& message);
};

}  // namespace pindrelle
