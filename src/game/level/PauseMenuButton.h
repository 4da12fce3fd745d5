#pragma once
// The pause button of a level: freezes the game and slides the pause panel in; the panel's
// resume button hides it, restores normal speed and rebuilds the colour choice (colours may
// have been bought while paused).
#include "common/AnalyticsParamsField.h"
#include "platform/Analytics.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace pindrelle {

class ListOfSelectableColors;

class PauseMenuButton : public pd::BehaviourOf<PauseMenuButton> {
 public:
  static constexpr const char* kTypeName = "PauseMenuButton";

  pd::Ref<pd::SceneObject> pausePanel;
  pd::Ref<ListOfSelectableColors> colorList;  ///< found when the behaviour wakes
  pd::Vec3 pauseHiddenPosition{2000.0f, 0.0f, 0.0f};
  pd::Vec3 pauseShownPosition{0.0f, 0.0f, 0.0f};
  pd::Analytics::Params analyticsDataToSend;
  pd::Ref<pd::SceneObject> buyIndicator;  ///< deactivated when the behaviour wakes

  static void Describe(pd::Fields<PauseMenuButton>& f);

  void OnWake() override;

  void PauseMenu();
  void Resume();

 private:
  pd::Routine ShowPanel();
  pd::Routine HidePanel();
  void SetPauseButtonInteractable(bool interactable);
};

}  // namespace pindrelle
