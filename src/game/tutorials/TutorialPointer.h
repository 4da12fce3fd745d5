#pragma once
// A ring on a tutorial panel that sits over the level object the panel explains (a bouncer,
// a giver, a taker, a mover), following it as it moves, so the words point at a real one.
// Its object is a UI element under the panel; the panels and their parents are placed by
// position only (no scale or rotation), as tutorial panels are.
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace pindrelle {

class TutorialPointer : public pd::BehaviourOf<TutorialPointer> {
 public:
  static constexpr const char* kTypeName = "TutorialPointer";

  pd::Ref<pd::SceneObject> target;  ///< the level object pointed at (set in the scene)

  static void Describe(pd::Fields<TutorialPointer>& f);

  /// Placed at once when shown, so the ring never flashes at its resting place.
  void OnEnable() override;
  /// Follows the target; hidden while there is none.
  void OnFrame() override;

 private:
  void Follow();
};

}  // namespace pindrelle
