#pragma once
// The engine's state of an Animator: its controller, the current state and clock, the
// triggers waiting for this frame's advance, and the resolved targets of every curve.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/CurveTargets.h"
#include "platform/Animator.h"

namespace pd {

struct Animator::Playback {
  std::shared_ptr<const engine::AnimatorController> controller;
  bool loadTried = false;
  int state = -1;                  // -1: not entered yet (the default state at the next advance)
  float time = 0.0f;               // seconds into the state, both speeds applied
  bool settled = false;            // a clip that does not loop has written its last values
  std::vector<std::string> triggers;                     // set since the last advance
  std::vector<std::vector<engine::CurveTarget>> targets;  // [clip][curve]
};

struct AnimatorAccess {
  /// Takes transitions, moves the clock (game or real delta, seconds) and writes the clip.
  static void Advance(Animator& animator, float gameDelta, float realDelta);
};

}  // namespace pd
