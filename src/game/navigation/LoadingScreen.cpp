/*
 * Runs a scene's curtain by driving two things together: the animator that moves it and the canvas
 * group that stops touches. OnStart gathers these parts and starts a timed routine that lifts the
 * block; closing sets the block again.
 */
#include "navigation/LoadingScreen.h"

#include "platform/SceneObject.h"

namespace pindrelle {

void LoadingScreen::Describe(pd::Fields<LoadingScreen>& f) {
  f.Field("loadingScreenAnimator", &LoadingScreen::loadingScreenAnimator)
      .Field("canvasGroup", &LoadingScreen::canvasGroup)
      .Field("_loadinScreenTipsManager", &LoadingScreen::_loadinScreenTipsManager);
  f.Operation("CLoseTheCurtain", &LoadingScreen::CLoseTheCurtain);
}

// The opening itself is the animator's entry state, which plays from the scene's start; only
// the input block is lifted here.
void LoadingScreen::OnStart() {
  _loadinScreenTipsManager = Object().GetComponentInChildren<LoadingScreenTipsManager>(true);
  loadingScreenAnimator = Object().GetComponentInChildren<pd::Animator>(true);
  // The routine uses canvasGroup only after its wait, so the group may be taken on the line below.
  StartRoutine(OpenTheCurtain());
  canvasGroup = Object().GetComponent<pd::CanvasGroup>();
}

pd::Routine LoadingScreen::OpenTheCurtain() {
  co_await pd::WaitSeconds(kInputBlockSeconds);
  SetBlocksRaycasts(false);
}

void LoadingScreen::CLoseTheCurtain() {
  if (_loadinScreenTipsManager) _loadinScreenTipsManager->ChangeShownTip();
  if (loadingScreenAnimator) loadingScreenAnimator->SetTrigger("Close");
  SetBlocksRaycasts(true);
}

void LoadingScreen::SetBlocksRaycasts(bool blocks) const {
  // Without a canvas group the curtain still animates but leaves touches as they are.
  if (canvasGroup) canvasGroup->blocksRaycasts = blocks;
}

}  // namespace pindrelle
