#pragma once
// Single-cycle waveforms for the synthesiser's oscillators, looked up by a 32-bit phase.
#include <array>
#include <cstdint>
#include <initializer_list>

namespace pd::engine::synth {

/// One cycle of a periodic waveform, for lookup by a 32-bit phase (a full cycle is 2^32).
class Wavetable {
 public:
  /// Sum of sines: the k-th value is the amplitude of harmonic k+1; peak normalised to 1.
  explicit Wavetable(std::initializer_list<float> harmonics);
  /// The waveform at a phase, linearly interpolated.
  float At(uint32_t phase) const {
    const uint32_t index = phase >> kFractionBits;
    const float fraction = static_cast<float>(phase & kFractionMask) * kFractionScale;
    const float a = table_[index];
    return a + (table_[index + 1] - a) * fraction;
  }

 private:
  static constexpr int kIndexBits = 11;
  static constexpr int kSize = 1 << kIndexBits;
  static constexpr int kFractionBits = 32 - kIndexBits;
  static constexpr uint32_t kFractionMask = (1u << kFractionBits) - 1u;
  static constexpr float kFractionScale = 1.0f / static_cast<float>(1u << kFractionBits);
  std::array<float, kSize + 1> table_{};  // one guard value repeats the first
};

/// Shared timbres, built on first use.
const Wavetable& SineWave();
/// A mellow saw: harmonics falling off fast, for pads.
const Wavetable& SoftSawWave();
/// Odd harmonics: a hollow, clarinet-like square, for blips and coins.
const Wavetable& HollowWave();
/// Fundamental with a little octave and twelfth: a warm flute-like lead and bass.
const Wavetable& WarmWave();

}  // namespace pd::engine::synth
