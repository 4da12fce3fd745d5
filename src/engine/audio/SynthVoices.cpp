#include "engine/audio/SynthVoices.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace pd::engine::synth {
namespace {

constexpr float kPhaseUnitsPerHz = 4294967296.0f / kClipSampleRate;  // phase step of 1 Hz
constexpr double kPhaseUnitsPerRadian = 4294967296.0 / (2.0 * std::numbers::pi);
constexpr std::size_t kEndFadeFrames = 220;  // 5 ms: ends a one-shot clip without a click
constexpr std::size_t kEchoSettleRepeats = 16;

uint32_t PhaseStep(float hz) { return static_cast<uint32_t>(static_cast<int64_t>(hz * kPhaseUnitsPerHz)); }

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
      level_ = static_cast<float>(frame_ + 1) * attackStep_;
    } else {
      fall_ *= decayFactor_;
      level_ = sustain_ + (1.0f - sustain_) * fall_;
    }
    ++frame_;
    return level_;
  }

 private:
  std::size_t attackFrames_ = 1;
  float attackStep_ = 1.0f;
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

// Brings the last `count` samples down to silence, linearly.
void FadeOut(std::vector<int16_t>& samples, std::size_t count) {
  const std::size_t first = samples.size() - count;
  for (std::size_t i = first; i < samples.size(); ++i) {
    const float fade = static_cast<float>(samples.size() - 1 - i) / static_cast<float>(count);
    samples[i] = static_cast<int16_t>(static_cast<float>(samples[i]) * fade);
  }
}

// Equal-power pan gains.
std::array<float, 2> PanGains(float pan) {
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> * 0.25f;
  return {std::cos(angle), std::sin(angle)};
}

// The per-frame work of one tone, specialised on whether its pitch moves (glide, vibrato)
// and whether it is frequency-modulated, so the plain case (most pad and bass notes) runs a
// tight loop. `emit` takes each frame's value.
template <bool kPitchMoves, bool kModulates, typename Emit>
void RenderTone(const Tone& tone, EnvelopeRunner& envelope, const Emit& emit) {
  const std::size_t total = envelope.TotalFrames();
  const bool glides = tone.endFrequency > 0.0f && tone.glide > 0.0f;
  const std::size_t glideFrames = glides ? std::max<std::size_t>(1, ToFrames(tone.glide)) : 0;
  const float glideFactor =
      glides ? std::pow(tone.endFrequency / tone.frequency, 1.0f / static_cast<float>(glideFrames)) : 1.0f;
  const std::size_t vibratoStart = ToFrames(tone.vibratoDelay);
  const uint32_t vibratoStep = PhaseStep(tone.vibratoHz);
  const float fmFall = FallFactor(tone.fmDecay);
  const Wavetable& sine = SineWave();
  const Wavetable& wave = *tone.wave;

  float hz = tone.frequency;
  uint32_t step = PhaseStep(hz);
  uint32_t modStep = PhaseStep(hz * tone.fmRatio);
  float depth = static_cast<float>(tone.fmIndex * kPhaseUnitsPerRadian);
  uint32_t phase = 0;
  uint32_t modPhase = 0;
  uint32_t vibratoPhase = 0;
  for (std::size_t n = 0; n < total; ++n) {
    if constexpr (kPitchMoves) {
      float pitch = hz;
      if (tone.vibratoDepth > 0.0f && n >= vibratoStart) {
        pitch *= 1.0f + tone.vibratoDepth * sine.At(vibratoPhase);
        vibratoPhase += vibratoStep;
      }
      step = PhaseStep(pitch);
      if constexpr (kModulates) modStep = PhaseStep(pitch * tone.fmRatio);
      if (n < glideFrames) hz *= glideFactor;
    }
    uint32_t carrier = phase;
    if constexpr (kModulates) {
      carrier += static_cast<uint32_t>(static_cast<int64_t>(depth * sine.At(modPhase)));
      modPhase += modStep;
      depth *= fmFall;
    }
    emit(wave.At(carrier) * envelope.Next() * tone.gain);
    phase += step;
  }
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
  const auto emit = [&, leftGain = leftGain, rightGain = rightGain](float value) {
    Accumulate(frame, value, leftGain, rightGain);
    if (++frame == left_.size()) frame = 0;  // only reached by a wrapping mix
  };
  const bool pitchMoves = (tone.endFrequency > 0.0f && tone.glide > 0.0f) || tone.vibratoDepth > 0.0f;
  const bool modulates = tone.fmRatio > 0.0f && tone.fmIndex > 0.0f;
  if (modulates) {
    pitchMoves ? RenderTone<true, true>(tone, envelope, emit) : RenderTone<false, true>(tone, envelope, emit);
  } else {
    pitchMoves ? RenderTone<true, false>(tone, envelope, emit) : RenderTone<false, false>(tone, envelope, emit);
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

void Mix::AddMix(const Mix& other, std::size_t startFrame, float gain, float pan) {
  CheckSource(other, "added");
  Reserve(startFrame + other.Frames());
  const auto [leftGain, rightGain] = PanGains(pan);
  std::size_t frame = Wrap(startFrame);
  for (std::size_t n = 0; n < other.Frames(); ++n) {
    if (other.channels_ == channels_) {
      left_[frame] += other.left_[n] * gain;
      if (channels_ == 2) right_[frame] += other.right_[n] * gain;
    } else {
      Accumulate(frame, other.left_[n] * gain, leftGain, rightGain);
    }
    if (++frame == left_.size()) frame = 0;
  }
}

void Mix::AddTiled(const Mix& tile, const std::vector<float>& levels, std::size_t levelFrames,
                   std::size_t rampFrames) {
  if (tile.channels_ != channels_) throw std::invalid_argument("synth mix: a tile needs the mix's channels");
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
  const std::size_t spans = (Frames() + levelFrames - 1) / levelFrames;
  for (std::size_t k = 0; k < spans; ++k) {
    const float level = levels[k];
    const float before = levels[k == 0 ? spans - 1 : k - 1];
    if (level == 0.0f && before == 0.0f) continue;
    const std::size_t first = k * levelFrames;
    const std::size_t end = std::min(Frames(), first + levelFrames);
    std::size_t source = first % tile.Frames();
    for (std::size_t n = first; n < end; ++n) {
      const std::size_t into = n - first;
      const float gain =
          into < ramp ? before + (level - before) * static_cast<float>(into) / static_cast<float>(ramp) : level;
      left_[n] += tile.left_[source] * gain;
      if (channels_ == 2) right_[n] += tile.right_[source] * gain;
      if (++source == tile.Frames()) source = 0;
    }
  }
}

void Mix::AddEcho(const Mix& source, std::size_t delayFrames, float feedback, float gain) {
  CheckSource(source, "echoed");
  const std::size_t size = Frames();
  if (source.Frames() != size || delayFrames == 0 || delayFrames >= size) {
    throw std::invalid_argument("synth mix: an echo needs a source as long as the mix and a delay within it");
  }
  // The echo alone lives in a ring one delay long; each repeat feeds the other side. Frames
  // are counted on from the start of a first lap, so that frame v finds the echo of frame
  // v − delay in slot v mod delay.
  std::vector<float> ringLeft(delayFrames, 0.0f);
  std::vector<float> ringRight(channels_ == 2 ? delayFrames : 0, 0.0f);
  const auto pass = [&](std::size_t firstFrame, std::size_t count, bool writes) {
    std::size_t n = firstFrame % size;
    std::size_t from = (n + size - delayFrames) % size;
    std::size_t slot = firstFrame % delayFrames;
    for (std::size_t i = 0; i < count; ++i) {
      const float dry = source.channels_ == 2 ? (source.left_[from] + source.right_[from]) * 0.5f : source.left_[from];
      if (channels_ == 1) {
        ringLeft[slot] = dry * gain + ringLeft[slot] * feedback;
        if (writes) left_[n] += ringLeft[slot];
      } else {
        const float left = dry * gain + ringRight[slot] * feedback;
        const float right = ringLeft[slot] * feedback;
        ringLeft[slot] = left;
        ringRight[slot] = right;
        if (writes) {
          left_[n] += left;
          right_[n] += right;
        }
      }
      if (++n == size) n = 0;
      if (++from == size) from = 0;
      if (++slot == delayFrames) slot = 0;
    }
  };
  if (wraps_) {
    // A silent run over the end first, so that the repeats of the end sound at the start;
    // after kEchoSettleRepeats repeats what is left is far below hearing.
    const std::size_t settle = std::min(size, kEchoSettleRepeats * delayFrames);
    pass(size - settle, settle, false);
    pass(size, size, true);
  } else {
    pass(delayFrames, size - delayFrames, true);
  }
}

void Mix::CheckSource(const Mix& source, const char* what) const {
  if (&source == this) throw std::invalid_argument(std::string("synth mix: a mix cannot be ") + what + " into itself");
  if (source.channels_ != channels_ && source.channels_ != 1) {
    throw std::invalid_argument(std::string("synth mix: a stereo mix cannot be ") + what + " into a mono one");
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
  const auto toPcm = [scale](float value) {
    const float scaled = std::clamp(value * scale, -32767.0f, 32767.0f);
    return static_cast<int16_t>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
  };
  if (channels_ == 1) {
    for (std::size_t n = 0; n < frames; ++n) clip.samples[n] = toPcm(left_[n]);
  } else {
    for (std::size_t n = 0; n < frames; ++n) {
      clip.samples[2 * n] = toPcm(left_[n]);
      clip.samples[2 * n + 1] = toPcm(right_[n]);
    }
  }
  if (!wraps_) FadeOut(clip.samples, std::min(kEndFadeFrames, frames) * static_cast<std::size_t>(channels_));
  return clip;
}

}  // namespace pd::engine::synth
