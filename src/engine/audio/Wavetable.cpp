/*
 * Builds each waveform once as a sum of sines over one cycle, so that playing a note needs only
 * table lookups.
 */
#include "engine/audio/Wavetable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pd::engine::synth {

Wavetable::Wavetable(std::initializer_list<float> harmonics) {
  double peak = 0.0;
  std::array<double, kSize> values{};
  for (int i = 0; i < kSize; ++i) {
    const double x = 2.0 * std::numbers::pi * i / kSize;
    int k = 1;
    for (const float amplitude : harmonics) values[i] += amplitude * std::sin(k++ * x);
    peak = std::max(peak, std::abs(values[i]));
  }
  // An empty or all-zero list has peak 0 and gives a silent table instead of a division by zero.
  for (int i = 0; i < kSize; ++i) table_[i] = static_cast<float>(peak > 0.0 ? values[i] / peak : 0.0);
  // At reads index + 1 even at the last index, 2047, and so interpolates back to the start of the
  // cycle.
  table_[kSize] = table_[0];
}

const Wavetable& SineWave() {
  static const Wavetable wave{1.0f};
  return wave;
}

const Wavetable& SoftSawWave() {
  static const Wavetable wave{1.0f, 0.42f, 0.2f, 0.1f, 0.05f, 0.025f};
  return wave;
}

const Wavetable& HollowWave() {
  static const Wavetable wave{1.0f, 0.0f, 0.3f, 0.0f, 0.12f, 0.0f, 0.05f};
  return wave;
}

const Wavetable& WarmWave() {
  static const Wavetable wave{1.0f, 0.22f, 0.08f};
  return wave;
}

}  // namespace pd::engine::synth
