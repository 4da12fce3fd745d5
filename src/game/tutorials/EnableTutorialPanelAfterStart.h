#pragma once
// Shows a level's tutorial panel half a second after the level starts, but only while the
// level has not been won (the next level is still locked).
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

namespace pindrelle {

class EnableTutorialPanelAfterStart : public pd::BehaviourOf<EnableTutorialPanelAfterStart> {
 public:
  static constexpr const char* kTypeName = "EnableTutorialPanelAfterStart";
  /// Game seconds from the start to showing the panel.
  static constexpr double kShowAfterSeconds = 0.5;

  pd::Ref<pd::SceneObject> panel;  ///< the tutorial object to show (set in the scene)

  static void Describe(pd::Fields<EnableTutorialPanelAfterStart>& f);

  /// Hides the panel; shows it 0.5 s later unless this level was won before.
  void OnStart() override;

 private:
  pd::Routine ShowPanelSoon();
};

}  // namespace pindrelle
