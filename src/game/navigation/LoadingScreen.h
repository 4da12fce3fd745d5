#pragma once
// The loading curtain of one scene: a full-screen overlay whose entry animation opens it
// over the freshly loaded scene, which lets touches through only 2.5 s of game time after
// the scene starts, and which closes over the scene (blocking touches at once) before a
// button-driven scene change.
#include "common/Curtain.h"
#include "navigation/LoadingScreenTipsManager.h"
#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/UiCanvas.h"

namespace pindrelle {

class LoadingScreen : public pd::Registered<LoadingScreen, Curtain> {
 public:
  static constexpr const char* kTypeName = "LoadingScreen";

  /// Game seconds after the scene starts before the curtain lets touches through.
  static constexpr double kInputBlockSeconds = 2.5;

  pd::Ref<pd::Animator> loadingScreenAnimator;  ///< the first one on the curtain or its children; has "Close"
  pd::Ref<pd::CanvasGroup> canvasGroup;         ///< the curtain's own group; its blocksRaycasts stops touches
  pd::Ref<LoadingScreenTipsManager> _loadinScreenTipsManager;  ///< among the curtain's children, or none

  static void Describe(pd::Fields<LoadingScreen>& f);

  /// Takes the tips manager and the animator, starts the opening, takes the canvas group.
  void OnStart() override;
  /// Draws a new tip, fires "Close" and blocks every touch on the scene beneath.
  void CLoseTheCurtain() override;

 private:
  pd::Routine OpenTheCurtain();  // game time: 2.5 s, then touches pass
  void SetBlocksRaycasts(bool blocks) const;
};

}  // namespace pindrelle
