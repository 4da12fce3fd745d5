#pragma once
// Writes letters with a ball: at every activation a copy of the ball template, out of the
// physics, rests on the first of a list of points and then jumps to the next one every 0.2 s
// of game time (its trail draws the strokes). Earlier copies stay where they stopped.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

namespace pindrelle {

class LettersWrittenWithBalls : public pd::BehaviourOf<LettersWrittenWithBalls> {
 public:
  static constexpr const char* kTypeName = "LettersWrittenWithBalls";
  /// Game seconds between two points.
  static constexpr double kSecondsPerPoint = 0.2;

  std::vector<pd::Ref<pd::SceneObject>> goPoints;  ///< the points to visit, in order (set in the scene)
  pd::Ref<pd::SceneObject> ball;                   ///< the ball template to copy (with a 2D rigid body)

  static void Describe(pd::Fields<LettersWrittenWithBalls>& f);

  /// Starts writing again at every activation.
  void OnEnable() override;

 private:
  pd::Routine Write();
};

}  // namespace pindrelle
