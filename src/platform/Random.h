#pragma once
// The run's one random generator. The engine seeds it once (from --seed, else the clock), so
// a seeded run repeats draw for draw on every machine.

namespace pd::Random {

/// A float between lo and hi, both ends included; lo > hi is allowed (the result lies between).
float Range(float lo, float hi);
/// An integer in [lo, hi): hi is never returned; lo when hi <= lo.
int Range(int lo, int hi);
/// A float in [0, 1], both ends included.
float Value();

}  // namespace pd::Random
