#pragma once
// xoshiro256** (Blackman and Vigna), seeded through splitmix64: written out here so a seed
// gives the same draws on every machine and standard library.
#include <array>
#include <cstdint>

namespace pd::engine {

class Xoshiro256 {
 public:
  /// A generator whose four words of state come from splitmix64 started at seed.
  explicit Xoshiro256(std::uint64_t seed);
  /// The next 64 random bits.
  std::uint64_t Next();
  /// A whole number in [0, bound), without modulo bias; 0 when bound is 0.
  std::uint64_t Below(std::uint64_t bound);
  /// A float in [0, 1], both ends included, on a grid of 2^24 - 1 steps.
  float UnitClosed();

 private:
  std::array<std::uint64_t, 4> state_{};
};

/// One step of splitmix64: advances state and returns the mixed value.
std::uint64_t SplitMix64(std::uint64_t& state);

}  // namespace pd::engine
