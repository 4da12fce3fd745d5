#pragma once
// A score popup: glides toward (10, 13, 0), shrinks, and goes once it is small.
#include "platform/Behaviour.h"

namespace pindrelle {

class MoveAndFadeScorePopup : public pd::BehaviourOf<MoveAndFadeScorePopup> {
 public:
  static constexpr const char* kTypeName = "MoveAndFadeScorePopup";

  /// No fields.
  static void Describe(pd::Fields<MoveAndFadeScorePopup>& f);

  /// Every frame (game time): moves, shrinks, and destroys the popup below x scale 0.1.
  void OnFrame() override;

 private:
  void GlideTowardTarget() const;
  void Shrink() const;
};

}  // namespace pindrelle
