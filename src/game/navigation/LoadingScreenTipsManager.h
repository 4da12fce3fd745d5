#pragma once
// The tip on the loading curtain: one of the tip objects is on show, and a new one is drawn
// each time the curtain closes. The index lives for the whole run, so the next scene's
// curtain opens on the tip the previous one closed on.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

namespace pindrelle {

class LoadingScreenTipsManager : public pd::BehaviourOf<LoadingScreenTipsManager> {
 public:
  static constexpr const char* kTypeName = "LoadingScreenTipsManager";

  std::vector<pd::Ref<pd::SceneObject>> tipObjects;  ///< one object per tip, at least one (set in the scene)
  static inline int currentTip = 0;                  ///< index of the tip on show, across scene loads

  static void Describe(pd::Fields<LoadingScreenTipsManager>& f);

  /// Shows the tip at currentTip; the others keep the state the scene gives them.
  void OnStart() override;
  /// Hides every tip, draws currentTip uniformly from the tips and shows that one.
  void ChangeShownTip();

 private:
  void SetTipActive(int index, bool active) const;
};

}  // namespace pindrelle
