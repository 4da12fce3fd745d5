#pragma once
// The leaderboard button and the button to the game's page on the social network. Starting,
// it makes the games service the game's social platform.
#include "platform/Behaviour.h"

namespace pindrelle {

class SocialButtonActions : public pd::BehaviourOf<SocialButtonActions> {
 public:
  static constexpr const char* kTypeName = "SocialButtonActions";

  static void Describe(pd::Fields<SocialButtonActions>& f);

  /// Debug logging on, the games service activated.
  void OnStart() override;
  /// The total-score leaderboard; while signed out, after a successful interactive sign-in.
  void ShowLeaderboard();
  /// Opens the game's social page (setting "socialPageUrl").
  void LikeFbPage();
};

}  // namespace pindrelle
