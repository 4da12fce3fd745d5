#pragma once
// Engine-side control of pd::Random: the run's one generator is seeded once, from --seed or,
// when none is given, from the clock at the first draw.
#include <cstdint>

namespace pd::engine {

/// Restarts the run's generator from seed: the same seed gives the same draws everywhere.
void SeedRandom(std::uint64_t seed);
/// The seed in use (seeding from the clock first when nothing has seeded yet), for logs.
std::uint64_t RandomSeed();

}  // namespace pd::engine
