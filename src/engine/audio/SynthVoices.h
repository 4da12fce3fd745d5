#pragma once
// The synthesiser's notes: pitched tones (wavetable, FM, glide, vibrato) and filtered noise
// bursts, each shaped by an envelope and rendered as a stream of mono blocks.
#include <cstdint>
#include <functional>

#include "engine/audio/Wavetable.h"

namespace pd::engine::synth {

/// Loudness over a note's life.
struct Envelope {
  float attack = 0.005f;  ///< seconds from silence to full, linear
  float decay = 0.2f;     ///< seconds: time constant of the fall from full towards sustain
  float sustain = 0.0f;   ///< level held while the note lasts, 0..1
  float release = 0.05f;  ///< seconds from the note's end to silence, linear
};

/// One pitched note.
struct Tone {
  float frequency = 440.0f;             ///< Hz at the start
  float endFrequency = 0.0f;            ///< Hz reached after `glide`; 0 keeps the pitch
  float glide = 0.0f;                   ///< seconds of the exponential pitch glide
  float seconds = 0.2f;                 ///< note length before the release
  float gain = 0.5f;                    ///< peak amplitude, 1 = full scale
  float pan = 0.0f;                     ///< −1 left … 1 right (mono mixes ignore it)
  const Wavetable* wave = &SineWave();  ///< carrier timbre
  float fmRatio = 0.0f;                 ///< modulator / carrier frequency; 0: no FM
  float fmIndex = 0.0f;                 ///< modulation depth in radians of carrier phase
  float fmDecay = 0.0f;                 ///< seconds: time constant of the depth's fall; 0 holds it
  float vibratoHz = 0.0f;               ///< rate of the pitch wobble
  float vibratoDepth = 0.0f;            ///< wobble as a fraction of the pitch, e.g. 0.004
  float vibratoDelay = 0.0f;            ///< seconds before the wobble sets in
  Envelope envelope{};
};

/// A burst of white noise through a low-pass (that may sweep) and a high-pass.
struct Noise {
  float seconds = 0.1f;       ///< length before the release
  float gain = 0.3f;          ///< amplitude of the raw noise before filtering
  float pan = 0.0f;           ///< −1 left … 1 right
  float lowpassHz = 8000.0f;  ///< low-pass cutoff at the start
  float lowpassEndHz = 0.0f;  ///< cutoff at the end of the note; 0 keeps it
  float highpassHz = 0.0f;    ///< high-pass cutoff; 0: none
  uint32_t seed = 1;          ///< same seed, same noise
  Envelope envelope{};
};

/// Receives a note's frames in order, a short block at a time.
using BlockSink = std::function<void(const float* values, std::size_t count)>;

/// Frames a note of `seconds` lasts with its release.
std::size_t NoteFrames(const Envelope& envelope, float seconds);
/// Renders a tone's NoteFrames(tone.envelope, tone.seconds) frames, pan not applied.
void RenderTone(const Tone& tone, const BlockSink& sink);
/// Renders a noise burst's NoteFrames(noise.envelope, noise.seconds) frames, pan not applied.
void RenderNoise(const Noise& noise, const BlockSink& sink);

/// Seconds → frames at the clip rate, rounded to the nearest frame (0 for negative times).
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
  /// Uniform in [0, count); count > 0.
  int Below(int count) { return static_cast<int>(Next() % static_cast<uint32_t>(count)); }
  /// Uniform in [−1, 1).
  float Signed() { return static_cast<float>(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

 private:
  uint32_t state_ = 1;
};

}  // namespace pd::engine::synth
