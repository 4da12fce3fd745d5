#pragma once
// The share button: posts a link to the game's store page through the social network's SDK and
// rewards a completed share with gems. Once pressed it stays hidden for the rest of the run,
// in every scene.
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

namespace pindrelle {

class GemManager;

class ShareOnFbActions : public pd::BehaviourOf<ShareOnFbActions> {
 public:
  static constexpr const char* kTypeName = "ShareOnFbActions";
  static constexpr const char* kTitle = "Come Play Pindrelle";
  static constexpr const char* kDescription =
      "In this game you need to color the objects on the canvas with a ball of the color you choose, make sure it "
      "bounces correctly and in the end create some fun, interesting abstract art.";

  static inline bool shareWasClicked = false;  ///< pressed during this run; never stored
  pd::Ref<GemManager> gemManager;  ///< the scene's gem display, found at wake
  int gemRewardAmount = 4;  ///< gems for a completed share

  static void Describe(pd::Fields<ShareOnFbActions>& f);

  /// Hides a button already pressed this run; readies the SDK (activating the app).
  void OnWake() override;
  /// Shares the link, "FacebookShareStarted", hides the button for the run.
  void FacebookShare();
};

}  // namespace pindrelle
