#pragma once
// The sign-in / sign-out button. Its sign-out look (logoutImageObj) follows the games
// service's signed-in state every frame, whoever changed it.
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

namespace pindrelle {

class LogInOrOutOfGPG : public pd::BehaviourOf<LogInOrOutOfGPG> {
 public:
  static constexpr const char* kTypeName = "LogInOrOutOfGPG";

  pd::Ref<pd::SceneObject> logoutImageObj;  ///< shown while signed in (set in the scene)
  bool isPlayerAuthenticatedInGPG = false;  ///< the state as this button last saw it

  static void Describe(pd::Fields<LogInOrOutOfGPG>& f);

  /// Takes the state afresh and shows the matching look.
  void OnStart() override;
  /// Follows a changed state, at most one frame late.
  void OnFrame() override;
  /// Signs out ("You signed out") or asks for an interactive sign-in, telling a failure.
  void LogInOrOut();

 private:
  void ShowLook() const;
};

}  // namespace pindrelle
