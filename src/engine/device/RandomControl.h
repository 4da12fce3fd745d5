#pragma once
// Engine-side control of pd::Random: the run's one generator is seeded once, from --seed or,
// when none is given, from the clock at the first draw.
#include <cstdint>

namespace pd::engine {

/// Restarts the run's generator from seed: the same seed gives the same draws everywhere.
void SeedRandom(std::uint64_t seed);
/// The seed in use (seeding from the clock first when nothing has seeded yet), for logs.
std::uint64_t RandomSeed();
/// The point `unit` (0..1) of the way from lo to hi: exactly lo at 0, exactly hi at 1, never
/// outside the two (lo > hi allowed). How Random::Range(float, float) maps a draw.
float MapUnitToRange(float unit, float lo, float hi);

}  // namespace pd::engine
