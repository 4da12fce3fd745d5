#pragma once
// A points preview that goes after one second of game time.
#include "platform/Behaviour.h"

namespace pindrelle {

class HideScorePreview : public pd::BehaviourOf<HideScorePreview> {
 public:
  static constexpr const char* kTypeName = "HideScorePreview";

  float _time = 0.0f;  ///< seconds of game time since the preview appeared

  /// The one field, _time.
  static void Describe(pd::Fields<HideScorePreview>& f);

  /// Every frame (game time): destroys the preview once _time exceeds 1 s.
  void OnFrame() override;
};

}  // namespace pindrelle
