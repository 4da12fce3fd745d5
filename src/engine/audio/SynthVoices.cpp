#include "engine/audio/SynthVoices.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace pd::engine::synth {
namespace {

constexpr double kPhaseUnitsPerHz = 4294967296.0 / kClipSampleRate;  // phase step of 1 Hz
constexpr double kPhaseUnitsPerRadian = 4294967296.0 / (2.0 * std::numbers::pi);
constexpr std::size_t kEndFadeFrames = 220;  // 5 ms: ends a one-shot clip without a click

uint32_t PhaseStep(float hz) {
  return static_cast<uint32_t>(static_cast<int64_t>(static_cast<double>(hz) * kPhaseUnitsPerHz));
}

// Per-frame factor that makes a value fall by e in `seconds`; 1 for a hold.
float FallFactor(float seconds) {
  return seconds > 0.0f ? static_cast<float>(std::exp(-1.0 / (seconds * kClipSampleRate))) : 1.0f;
}

// Walks an Envelope frame by frame: linear attack, exponential decay towards the sustain
// level, then a linear release from wherever the note was when it ended.
class EnvelopeRunner {
 public:
  EnvelopeRunner(const Envelope& envelope, std::size_t noteFrames)
      : attackFrames_(std::max<std::size_t>(1, ToFrames(envelope.attack))),
        noteFrames_(noteFrames),
        releaseFrames_(std::max<std::size_t>(1, ToFrames(envelope.release))),
        sustain_(envelope.sustain),
        decayFactor_(FallFactor(envelope.decay)) {}

  std::size_t TotalFrames() const { return noteFrames_ + releaseFrames_; }

  float Next() {
    if (frame_ == noteFrames_) releaseStep_ = level_ / static_cast<float>(releaseFrames_);
    if (frame_ >= noteFrames_) {
      level_ = std::max(0.0f, level_ - releaseStep_);
    } else if (frame_ < attackFrames_) {
      level_ = static_cast<float>(frame_ + 1) / static_cast<float>(attackFrames_);
    } else {
      fall_ *= decayFactor_;
      level_ = sustain_ + (1.0f - sustain_) * fall_;
    }
    ++frame_;
    return level_;
  }

 private:
  std::size_t attackFrames_ = 1;
  std::size_t noteFrames_ = 0;
  std::size_t releaseFrames_ = 1;
  float sustain_ = 0.0f;
  float decayFactor_ = 1.0f;
  std::size_t frame_ = 0;
  float level_ = 0.0f;
  float fall_ = 1.0f;
  float releaseStep_ = 0.0f;
};

// One-pole low-pass coefficient for a cutoff; cheap and stable for any cutoff below Nyquist.
float OnePole(float hz) {
  const float w = 2.0f * std::numbers::pi_v<float> * hz / static_cast<float>(kClipSampleRate);
  return w / (1.0f + w);
}

// Equal-power pan gains.
std::array<float, 2> PanGains(float pan) {
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> * 0.25f;
  return {std::cos(angle), std::sin(angle)};
}

}  // namespace

Wavetable::Wavetable(std::initializer_list<float> harmonics) {
  double peak = 0.0;
  std::array<double, kSize> values{};
  for (int i = 0; i < kSize; ++i) {
    const double x = 2.0 * std::numbers::pi * i / kSize;
    int k = 1;
    for (const float amplitude : harmonics) values[i] += amplitude * std::sin(k++ * x);
    peak = std::max(peak, std::abs(values[i]));
  }
  for (int i = 0; i < kSize; ++i) table_[i] = static_cast<float>(peak > 0.0 ? values[i] / peak : 0.0);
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

std::size_t ToFrames(double seconds) {
  return seconds > 0.0 ? static_cast<std::size_t>(std::llround(seconds * kClipSampleRate)) : 0;
}

float MidiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

Mix::Mix(int channels) : Mix(channels, 0, false) {}

Mix::Mix(int channels, std::size_t frames, bool wraps)
    : channels_(channels), wraps_(wraps), left_(frames, 0.0f), right_(channels == 2 ? frames : 0, 0.0f) {
  if (channels != 1 && channels != 2) {
    throw std::invalid_argument("synth mix: " + std::to_string(channels) + " channels, expected 1 or 2");
  }
}

Mix Mix::Looping(int channels, std::size_t frames) {
  if (frames == 0) throw std::invalid_argument("synth mix: a looping mix needs at least one frame");
  return Mix(channels, frames, true);
}

void Mix::Reserve(std::size_t frames) {
  if (wraps_ || frames <= left_.size()) return;
  left_.resize(frames, 0.0f);
  if (channels_ == 2) right_.resize(frames, 0.0f);
}

void Mix::Accumulate(std::size_t frame, float value, float leftGain, float rightGain) {
  if (channels_ == 1) {
    left_[frame] += value;
  } else {
    left_[frame] += value * leftGain;
    right_[frame] += value * rightGain;
  }
}

void Mix::Add(double startSeconds, const Tone& tone) {
  EnvelopeRunner envelope(tone.envelope, ToFrames(tone.seconds));
  const std::size_t total = envelope.TotalFrames();
  std::size_t frame = ToFrames(startSeconds);
  Reserve(frame + total);
  frame = Wrap(frame);

  const auto [leftGain, rightGain] = PanGains(tone.pan);
  const bool glides = tone.endFrequency > 0.0f && tone.glide > 0.0f;
  const std::size_t glideFrames = glides ? std::max<std::size_t>(1, ToFrames(tone.glide)) : 0;
  const float glideFactor =
      glides ? std::pow(tone.endFrequency / tone.frequency, 1.0f / static_cast<float>(glideFrames)) : 1.0f;
  const bool modulates = tone.fmRatio > 0.0f && tone.fmIndex > 0.0f;
  const float fmFall = FallFactor(tone.fmDecay);
  const std::size_t vibratoStart = ToFrames(tone.vibratoDelay);
  const uint32_t vibratoStep = PhaseStep(tone.vibratoHz);
  const Wavetable& sine = SineWave();

  float hz = tone.frequency;
  float depth = static_cast<float>(tone.fmIndex * kPhaseUnitsPerRadian);
  uint32_t phase = 0;
  uint32_t modPhase = 0;
  uint32_t vibratoPhase = 0;
  for (std::size_t n = 0; n < total; ++n) {
    float pitch = hz;
    if (tone.vibratoDepth > 0.0f && n >= vibratoStart) {
      pitch *= 1.0f + tone.vibratoDepth * sine.At(vibratoPhase);
      vibratoPhase += vibratoStep;
    }
    uint32_t carrier = phase;
    if (modulates) {
      carrier += static_cast<uint32_t>(static_cast<int64_t>(depth * sine.At(modPhase)));
      modPhase += PhaseStep(pitch * tone.fmRatio);
      depth *= fmFall;
    }
    Accumulate(frame, tone.wave->At(carrier) * envelope.Next() * tone.gain, leftGain, rightGain);
    phase += PhaseStep(pitch);
    if (n < glideFrames) hz *= glideFactor;
    if (++frame == left_.size()) frame = 0;  // only reached by a wrapping mix
  }
}

void Mix::Add(double startSeconds, const Noise& noise) {
  EnvelopeRunner envelope(noise.envelope, ToFrames(noise.seconds));
  const std::size_t total = envelope.TotalFrames();
  std::size_t frame = ToFrames(startSeconds);
  Reserve(frame + total);
  frame = Wrap(frame);

  const auto [leftGain, rightGain] = PanGains(noise.pan);
  const std::size_t noteFrames = std::max<std::size_t>(1, ToFrames(noise.seconds));
  const float sweep = noise.lowpassEndHz > 0.0f
                          ? std::pow(noise.lowpassEndHz / noise.lowpassHz, 1.0f / static_cast<float>(noteFrames))
                          : 1.0f;
  const float highpass = noise.highpassHz > 0.0f ? OnePole(noise.highpassHz) : 0.0f;
  Random random(noise.seed);
  float cutoff = noise.lowpassHz;
  float low1 = 0.0f;
  float low2 = 0.0f;
  float rumble = 0.0f;  // what the high-pass takes away
  for (std::size_t n = 0; n < total; ++n) {
    const float lowpass = OnePole(cutoff);
    low1 += (random.Signed() - low1) * lowpass;
    low2 += (low1 - low2) * lowpass;
    rumble += (low2 - rumble) * highpass;
    Accumulate(frame, (low2 - rumble) * envelope.Next() * noise.gain, leftGain, rightGain);
    if (n < noteFrames) cutoff *= sweep;
    if (++frame == left_.size()) frame = 0;
  }
}

void Mix::AddMix(const Mix& other, std::size_t startFrame, float gain) {
  if (other.channels_ != channels_) throw std::invalid_argument("synth mix: channel counts differ");
  Reserve(startFrame + other.Frames());
  std::size_t frame = Wrap(startFrame);
  for (std::size_t n = 0; n < other.Frames(); ++n) {
    left_[frame] += other.left_[n] * gain;
    if (channels_ == 2) right_[frame] += other.right_[n] * gain;
    if (++frame == left_.size()) frame = 0;
  }
}

void Mix::AddTiled(const Mix& tile, const std::vector<float>& levels, std::size_t levelFrames,
                   std::size_t rampFrames) {
  if (tile.channels_ != channels_) throw std::invalid_argument("synth mix: channel counts differ");
  if (tile.Frames() == 0 || Frames() % tile.Frames() != 0) {
    throw std::invalid_argument("synth mix: a tile of " + std::to_string(tile.Frames()) +
                                " frames does not fit " + std::to_string(Frames()) + " frames");
  }
  if (levels.empty() || levelFrames == 0 || levels.size() * levelFrames < Frames()) {
    throw std::invalid_argument("synth mix: " + std::to_string(levels.size()) + " levels of " +
                                std::to_string(levelFrames) + " frames do not cover " +
                                std::to_string(Frames()) + " frames");
  }
  const std::size_t ramp = std::min(rampFrames, levelFrames);
  std::size_t source = 0;
  for (std::size_t n = 0; n < Frames(); ++n) {
    const std::size_t k = n / levelFrames;
    const std::size_t into = n - k * levelFrames;
    float gain = levels[k];
    if (into < ramp) {
      const float before = levels[k == 0 ? (Frames() - 1) / levelFrames : k - 1];
      gain = before + (gain - before) * static_cast<float>(into) / static_cast<float>(ramp);
    }
    if (gain != 0.0f) {
      left_[n] += tile.left_[source] * gain;
      if (channels_ == 2) right_[n] += tile.right_[source] * gain;
    }
    if (++source == tile.Frames()) source = 0;
  }
}

void Mix::AddEcho(const Mix& source, std::size_t delayFrames, float feedback, float gain) {
  const std::size_t size = Frames();
  if (source.Frames() != size || source.channels_ != channels_ || delayFrames == 0 || delayFrames >= size) {
    throw std::invalid_argument("synth mix: an echo needs a source of the same shape and a delay within it");
  }
  // Each repeat feeds the other side; a wrapping mix runs two laps so that repeats from its
  // end are heard again at its start.
  std::vector<float> echoLeft(size, 0.0f);
  std::vector<float> echoRight(channels_ == 2 ? size : 0, 0.0f);
  const int laps = wraps_ ? 2 : 1;
  for (int lap = 0; lap < laps; ++lap) {
    for (std::size_t n = 0; n < size; ++n) {
      if (n < delayFrames && !wraps_) continue;
      const std::size_t from = n >= delayFrames ? n - delayFrames : n + size - delayFrames;
      if (channels_ == 1) {
        echoLeft[n] = source.left_[from] * gain + echoLeft[from] * feedback;
      } else {
        const float dry = (source.left_[from] + source.right_[from]) * 0.5f;
        echoLeft[n] = dry * gain + echoRight[from] * feedback;
        echoRight[n] = echoLeft[from] * feedback;
      }
    }
  }
  for (std::size_t n = 0; n < size; ++n) {
    left_[n] += echoLeft[n];
    if (channels_ == 2) right_[n] += echoRight[n];
  }
}

void Mix::Scale(float gain) {
  for (float& value : left_) value *= gain;
  for (float& value : right_) value *= gain;
}

float Mix::Peak() const {
  float peak = 0.0f;
  for (const float value : left_) peak = std::max(peak, std::abs(value));
  for (const float value : right_) peak = std::max(peak, std::abs(value));
  return peak;
}

ClipData Mix::ToClip(std::string name, float peak) const {
  ClipData clip;
  clip.name = std::move(name);
  clip.channels = channels_;
  const std::size_t frames = Frames();
  clip.samples.resize(frames * static_cast<std::size_t>(channels_));
  const float loudest = Peak();
  const float scale = loudest > 0.0f ? std::clamp(peak, 0.0f, 1.0f) * 32767.0f / loudest : 0.0f;
  const std::size_t fadeFrames = wraps_ ? 0 : std::min(kEndFadeFrames, frames);
  for (std::size_t n = 0; n < frames; ++n) {
    const std::size_t left = frames - n;
    const float fade = left <= fadeFrames ? static_cast<float>(left - 1) / static_cast<float>(fadeFrames) : 1.0f;
    const auto toPcm = [&](float value) {
      return static_cast<int16_t>(std::clamp(std::lround(value * scale * fade), -32767L, 32767L));
    };
    if (channels_ == 1) {
      clip.samples[n] = toPcm(left_[n]);
    } else {
      clip.samples[2 * n] = toPcm(left_[n]);
      clip.samples[2 * n + 1] = toPcm(right_[n]);
    }
  }
  return clip;
}

}  // namespace pd::engine::synth
