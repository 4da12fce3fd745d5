#pragma once
// The bare-Box2D half of the physics benchmark: the stress scene of stress_seed.h built and
// run with plain Box2D calls only, the baseline that our engine's half is measured against.
#include <memory>

namespace pd::bench {

/// The stress scene in plain Box2D. Contacts are recorded during each step and handled after
/// it: a hit object takes the ball's colour. Every kRescaleEvery-th step one ball in turn is
/// rescaled; a touch it had goes on through its new fixture, with no second hit, as in our
/// engine.
class BareStress {
 public:
  BareStress();
  ~BareStress();
  BareStress(const BareStress&) = delete;
  BareStress& operator=(const BareStress&) = delete;

  /// Runs `steps` steps: WarmUp before the timed ones, Steps for those (callgrind counts
  /// only the latter, --toggle-collect='*TimedBareSteps*').
  void WarmUp(int steps);
  void Steps(int steps);
  long long ObjectHits() const;  ///< contact begins ball–canvas object, over all steps
  long long WallHits() const;    ///< contact begins ball–wall, over all steps

  class Scene;  // the Box2D world and its bookkeeping, in the source file

 private:
  std::unique_ptr<Scene> scene_;
};

}  // namespace pd::bench
