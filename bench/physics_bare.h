#pragma once
// The bare-Box2D half of the physics benchmark: the stress scene of stress_seed.h built and
// run with plain Box2D calls only, the baseline that our engine's half is measured against.

namespace pd::bench {

struct BareStressResult {
  double secondsPerStep = 0.0;   ///< real seconds per timed step, contact handling included
  long long ballObjectHits = 0;  ///< contact begins ball–canvas object, over all steps
  long long wallHits = 0;        ///< contact begins ball–wall, over all steps
};

/// Builds the stress scene, runs `warmupSteps` untimed steps and then `timedSteps` timed ones
/// (usually 100 and 3000). Contacts are recorded during each step and handled after it: a hit
/// object takes the ball's colour. Every kRescaleEvery-th step one ball in turn is rescaled.
BareStressResult RunBareStress(int warmupSteps, int timedSteps);

}  // namespace pd::bench
