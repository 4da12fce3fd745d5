#include "engine/audio/SynthVoices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/audio/Synth.h"

namespace pd::engine::synth {
namespace {

constexpr float kPhaseUnitsPerHz = 4294967296.0f / kClipSampleRate;  // phase step of 1 Hz
constexpr double kPhaseUnitsPerRadian = 4294967296.0 / (2.0 * std::numbers::pi);

// Frames between updates of what moves slowly in a note (its loudness, a gliding or
// wobbling pitch, a sweeping filter): a third of a millisecond, finer than the ear follows.
constexpr std::size_t kControlFrames = 16;

uint32_t PhaseStep(float hz) { return static_cast<uint32_t>(static_cast<int64_t>(hz * kPhaseUnitsPerHz)); }

// Per-frame factor that makes a value fall by e in `seconds`; 1 for a hold.
float FallFactor(float seconds) {
  return seconds > 0.0f ? static_cast<float>(std::exp(-1.0 / (seconds * kClipSampleRate))) : 1.0f;
}

// One-pole low-pass coefficient for a cutoff; cheap and stable for any cutoff below Nyquist.
float OnePole(float hz) {
  const float w = 2.0f * std::numbers::pi_v<float> * hz / static_cast<float>(kClipSampleRate);
  return w / (1.0f + w);
}

// An Envelope as a function of the frame: linear attack, exponential decay towards the
// sustain level, then a linear release from wherever the note was when it ended.
class EnvelopeCurve {
 public:
  EnvelopeCurve(const Envelope& envelope, float seconds)
      : attackFrames_(std::max<std::size_t>(1, ToFrames(envelope.attack))),
        noteFrames_(ToFrames(seconds)),
        releaseFrames_(std::max<std::size_t>(1, ToFrames(envelope.release))),
        sustain_(envelope.sustain),
        decayRate_(envelope.decay > 0.0f ? 1.0f / (envelope.decay * kClipSampleRate) : 0.0f),
        releaseFrom_(Held(noteFrames_)) {}

  std::size_t TotalFrames() const { return noteFrames_ + releaseFrames_; }

  float At(std::size_t frame) const {
    if (frame < noteFrames_) return Held(frame);
    const std::size_t into = frame - noteFrames_;
    if (into >= releaseFrames_) return 0.0f;
    return releaseFrom_ * (1.0f - static_cast<float>(into) / static_cast<float>(releaseFrames_));
  }

 private:
  float Held(std::size_t frame) const {
    if (frame < attackFrames_) return static_cast<float>(frame) / static_cast<float>(attackFrames_);
    return sustain_ + (1.0f - sustain_) * std::exp(-static_cast<float>(frame - attackFrames_) * decayRate_);
  }

  std::size_t attackFrames_ = 1;
  std::size_t noteFrames_ = 0;
  std::size_t releaseFrames_ = 1;
  float sustain_ = 0.0f;
  float decayRate_ = 0.0f;  // per frame
  float releaseFrom_ = 0.0f;
};

// Walks a note in control blocks: block(first, end, level, slope) renders frames
// [first, end) with the envelope going linearly from `level` by `slope` a frame.
template <typename Block>
void ForEachBlock(const EnvelopeCurve& curve, const Block& block) {
  const std::size_t total = curve.TotalFrames();
  float level = curve.At(0);
  for (std::size_t first = 0; first < total; first += kControlFrames) {
    const std::size_t end = std::min(total, first + kControlFrames);
    const float next = curve.At(end);
    block(first, end, level, (next - level) / static_cast<float>(end - first));
    level = next;
  }
}

// The per-frame work of one tone, specialised on whether its pitch moves (glide, vibrato)
// and whether it is frequency-modulated, so the plain case (most pad and bass notes) runs a
// tight loop.
template <bool kPitchMoves, bool kModulates>
void RenderToneAs(const Tone& tone, const BlockSink& sink) {
  const EnvelopeCurve curve(tone.envelope, tone.seconds);
  const bool glides = tone.endFrequency > 0.0f && tone.glide > 0.0f;
  const std::size_t glideBlocks = glides ? std::max<std::size_t>(1, ToFrames(tone.glide) / kControlFrames) : 0;
  const float glideFactor =
      glides ? std::pow(tone.endFrequency / tone.frequency, 1.0f / static_cast<float>(glideBlocks)) : 1.0f;
  const std::size_t vibratoStart = ToFrames(tone.vibratoDelay);
  const bool wobbles = tone.vibratoDepth > 0.0f;
  const uint32_t vibratoStep = PhaseStep(tone.vibratoHz) * static_cast<uint32_t>(kControlFrames);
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
  ForEachBlock(curve, [&](std::size_t first, std::size_t end, float level, float slope) {
    if constexpr (kPitchMoves) {
      float pitch = hz;
      if (wobbles && first >= vibratoStart) {
        pitch *= 1.0f + tone.vibratoDepth * sine.At(vibratoPhase);
        vibratoPhase += vibratoStep;
      }
      step = PhaseStep(pitch);
      if constexpr (kModulates) modStep = PhaseStep(pitch * tone.fmRatio);
      if (first / kControlFrames < glideBlocks) hz *= glideFactor;
    }
    std::array<float, kControlFrames> values{};
    float amplitude = level * tone.gain;
    const float amplitudeStep = slope * tone.gain;
    for (std::size_t i = 0; i < end - first; ++i) {
      uint32_t carrier = phase;
      if constexpr (kModulates) {
        carrier += static_cast<uint32_t>(static_cast<int64_t>(depth * sine.At(modPhase)));
        modPhase += modStep;
        depth *= fmFall;
      }
      values[i] = wave.At(carrier) * amplitude;
      amplitude += amplitudeStep;
      phase += step;
    }
    sink(values.data(), end - first);
  });
}

}  // namespace

std::size_t NoteFrames(const Envelope& envelope, float seconds) {
  return EnvelopeCurve(envelope, seconds).TotalFrames();
}

void RenderTone(const Tone& tone, const BlockSink& sink) {
  const bool pitchMoves = (tone.endFrequency > 0.0f && tone.glide > 0.0f) || tone.vibratoDepth > 0.0f;
  const bool modulates = tone.fmRatio > 0.0f && tone.fmIndex > 0.0f;
  if (modulates) {
    pitchMoves ? RenderToneAs<true, true>(tone, sink) : RenderToneAs<false, true>(tone, sink);
  } else {
    pitchMoves ? RenderToneAs<true, false>(tone, sink) : RenderToneAs<false, false>(tone, sink);
  }
}

void RenderNoise(const Noise& noise, const BlockSink& sink) {
  const EnvelopeCurve curve(noise.envelope, noise.seconds);
  const std::size_t noteBlocks = std::max<std::size_t>(1, ToFrames(noise.seconds) / kControlFrames);
  const float sweep = noise.lowpassEndHz > 0.0f
                          ? std::pow(noise.lowpassEndHz / noise.lowpassHz, 1.0f / static_cast<float>(noteBlocks))
                          : 1.0f;
  const float highpass = noise.highpassHz > 0.0f ? OnePole(noise.highpassHz) : 0.0f;
  Random random(noise.seed);
  float cutoff = noise.lowpassHz;
  float low1 = 0.0f;  // two one-pole stages: a gentle 12 dB an octave
  float low2 = 0.0f;
  float rumble = 0.0f;  // what the high-pass takes away
  ForEachBlock(curve, [&](std::size_t first, std::size_t end, float level, float slope) {
    const float lowpass = OnePole(cutoff);
    std::array<float, kControlFrames> values{};
    float amplitude = level * noise.gain;
    const float amplitudeStep = slope * noise.gain;
    for (std::size_t i = 0; i < end - first; ++i) {
      low1 += (random.Signed() - low1) * lowpass;
      low2 += (low1 - low2) * lowpass;
      rumble += (low2 - rumble) * highpass;
      values[i] = (low2 - rumble) * amplitude;
      amplitude += amplitudeStep;
    }
    sink(values.data(), end - first);
    if (first / kControlFrames < noteBlocks) cutoff *= sweep;
  });
}

std::size_t ToFrames(double seconds) {
  return seconds > 0.0 ? static_cast<std::size_t>(std::llround(seconds * kClipSampleRate)) : 0;
}

float MidiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

}  // namespace pd::engine::synth
