#pragma once
// Behaviours: the game's components. The lifecycle, as the engine runs it:
//  - wake: once, the first time the object is active in hierarchy (scene load, a copy made
//    active, a later activation), even when the behaviour is disabled;
//  - enable: after wake, and each time the object becomes active again or the behaviour is
//    re-enabled; disable on the way back;
//  - start: once, before the behaviour's first frame step; all wakes and enables of a freshly
//    loaded scene run before any start of that scene; a copy wakes at once and starts
//    before its first frame step.
// One frame: 1 input and UI presses; 2 pending starts; 3 physics: for each whole fixed step
// of scaled time the physics-step hooks, one world step, then the contact and trigger
// reports of that step; 4 frame steps of every active, enabled behaviour in a stable order;
// 5 routines (next frame, game time, real time, condition); 6 animation, trails, particles,
// drawing; 7 end-of-frame waits, destroyed objects go, a requested scene load happens.
// Waits: WaitSeconds is game time, WaitRealSeconds real time (see Routine.h).
#include "platform/Component.h"
#include "platform/Routine.h"

namespace pd {

class Behaviour : public Component {
 public:
  /// Runs `routine` now up to its first wait; it then belongs to this behaviour's object.
  void StartRoutine(Routine routine);
  /// Stops every routine this behaviour started.
  void StopRoutines();
};

/// Base for a game behaviour class T (`class BallMotor : public pd::BehaviourOf<BallMotor>`).
template <class T>
using BehaviourOf = Registered<T, Behaviour>;

}  // namespace pd
