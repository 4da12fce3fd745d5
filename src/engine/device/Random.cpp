// pd::Random over the run's one xoshiro256** generator.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "engine/device/RandomControl.h"
#include "engine/device/Xoshiro256.h"
#include "platform/Random.h"

namespace pd::engine {
namespace {

struct RunGenerator {
  std::uint64_t seed = 0;
  std::optional<Xoshiro256> bits;  // empty until seeded
};

RunGenerator& Run() {
  static RunGenerator run;
  return run;
}

Xoshiro256& Bits() {
  RunGenerator& run = Run();
  if (!run.bits) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    SeedRandom(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
  }
  return *run.bits;
}

}  // namespace

void SeedRandom(std::uint64_t seed) {
  RunGenerator& run = Run();
  run.seed = seed;
  run.bits.emplace(seed);
}

std::uint64_t RandomSeed() {
  Bits();
  return Run().seed;
}

float MapUnitToRange(float unit, float lo, float hi) {
  // lerp gives exactly lo at 0 and exactly hi at 1; the clamp keeps rounding inside the ends.
  const float v = std::lerp(lo, hi, unit);
  return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}

}  // namespace pd::engine

namespace pd::Random {

float Range(float lo, float hi) { return engine::MapUnitToRange(engine::Bits().UnitClosed(), lo, hi); }

int Range(int lo, int hi) {
  if (hi <= lo) return lo;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<std::int64_t>(engine::Bits().Below(span)));
}

float Value() { return engine::Bits().UnitClosed(); }

}  // namespace pd::Random
