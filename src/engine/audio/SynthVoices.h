#pragma once
// The synthesiser's building blocks: wavetable oscillators, envelopes, filtered noise, a
// stereo float mix that may wrap round (for seamless loops), and the step to 16-bit PCM.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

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

/// Loudness over a note's life.
struct Envelope {
  float attack = 0.005f;   ///< seconds from silence to full, linear
  float decay = 0.2f;      ///< seconds: time constant of the fall from full towards sustain
  float sustain = 0.0f;    ///< level held while the note lasts, 0..1
  float release = 0.05f;   ///< seconds from the note's end to silence, linear
};

/// One pitched note.
struct Tone {
  float frequency = 440.0f;               ///< Hz at the start
  float endFrequency = 0.0f;              ///< Hz reached after `glide`; 0 keeps the pitch
  float glide = 0.0f;                     ///< seconds of the exponential pitch glide
  float seconds = 0.2f;                   ///< note length before the release
  float gain = 0.5f;                      ///< peak amplitude, 1 = full scale
  float pan = 0.0f;                       ///< −1 left … 1 right (mono mixes ignore it)
  const Wavetable* wave = &SineWave();    ///< carrier timbre
  float fmRatio = 0.0f;                   ///< modulator / carrier frequency; 0: no FM
  float fmIndex = 0.0f;                   ///< modulation depth in radians of carrier phase
  float fmDecay = 0.0f;                   ///< seconds: time constant of the depth's fall; 0 holds it
  float vibratoHz = 0.0f;                 ///< rate of the pitch wobble
  float vibratoDepth = 0.0f;              ///< wobble as a fraction of the pitch, e.g. 0.004
  float vibratoDelay = 0.0f;              ///< seconds before the wobble sets in
  Envelope envelope{};
};

/// A burst of noise through a low-pass (that may sweep) and a high-pass.
struct Noise {
  float seconds = 0.1f;        ///< length before the release
  float gain = 0.3f;           ///< amplitude of the raw noise before filtering
  float pan = 0.0f;            ///< −1 left … 1 right
  float lowpassHz = 8000.0f;   ///< low-pass cutoff at the start
  float lowpassEndHz = 0.0f;   ///< cutoff at the end of the note; 0 keeps it
  float highpassHz = 0.0f;     ///< high-pass cutoff; 0: none
  uint32_t seed = 1;           ///< same seed, same noise
  Envelope envelope{};
};

/// Float frames to add notes into. A wrapping mix has a fixed length and folds whatever
/// runs past its end back to the start, so the result loops without a seam; a plain mix
/// grows to fit its notes.
class Mix {
 public:
  /// A mix that grows; 1 or 2 channels.
  explicit Mix(int channels);
  /// A mix of a fixed number of frames that wraps round.
  static Mix Looping(int channels, std::size_t frames);

  int Channels() const { return channels_; }
  std::size_t Frames() const { return left_.size(); }
  bool Wraps() const { return wraps_; }

  /// Adds a note starting `startSeconds` from the start of the mix.
  void Add(double startSeconds, const Tone& tone);
  void Add(double startSeconds, const Noise& noise);
  /// Adds all of `other` (another mix, mono or of this mix's channels) from `startFrame`,
  /// scaled by `gain`; a mono mix added to a stereo one is placed at `pan` (−1 … 1).
  void AddMix(const Mix& other, std::size_t startFrame, float gain, float pan = 0.0f);
  /// Adds `tile` (same channels, a whole number of times shorter) repeated over this mix at
  /// a level that changes every `levelFrames`: levels[k] from frame k × levelFrames on,
  /// reached by a linear ramp of `rampFrames` from the level before it (before the first:
  /// the last, so a loop has no seam). Levels must cover the mix.
  void AddTiled(const Mix& tile, const std::vector<float>& levels, std::size_t levelFrames,
                std::size_t rampFrames);
  /// Adds a decaying echo of `source` (another mix as long as this one, mono or of its
  /// channels): each repeat `delayFrames` later and `feedback` softer, the first at `gain`;
  /// in stereo the repeats alternate sides, starting on the left.
  void AddEcho(const Mix& source, std::size_t delayFrames, float feedback, float gain);
  /// Multiplies every frame by `gain`.
  void Scale(float gain);
  /// The largest absolute sample value.
  float Peak() const;

  /// The mix as 16-bit PCM, scaled so its loudest sample reaches `peak` (0..1) of full scale.
  /// A plain mix fades out over its last few milliseconds to end without a click.
  ClipData ToClip(std::string name, float peak) const;

 private:
  Mix(int channels, std::size_t frames, bool wraps);
  void Accumulate(std::size_t frame, float value, float leftGain, float rightGain);
  void Reserve(std::size_t frames);
  void CheckSource(const Mix& source, const char* what) const;
  std::size_t Wrap(std::size_t frame) const { return frame < left_.size() ? frame : frame % left_.size(); }

  int channels_ = 1;
  bool wraps_ = false;
  std::vector<float> left_;   // the only channel of a mono mix
  std::vector<float> right_;  // empty when mono
};

/// Seconds → frames at the clip rate, rounded to the nearest frame.
std::size_t ToFrames(double seconds);
/// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float MidiToHz(float note);

/// A small, fast, deterministic random source (xorshift32): same seed, same draws.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  /// Uniform in [0, count).
  int Below(int count) { return static_cast<int>(Next() % static_cast<uint32_t>(count)); }
  /// Uniform in [−1, 1).
  float Signed() { return static_cast<float>(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

 private:
  uint32_t state_ = 1;
};

}  // namespace pd::engine::synth
