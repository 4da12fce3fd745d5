#pragma once
// Float frames that notes and other mixes are added into, and the step to 16-bit PCM.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/audio/SynthVoices.h"

namespace pd::engine::synth {

/// A mono or stereo mix. A wrapping mix has a fixed length and folds whatever runs past its
/// end back to its start, so the result loops without a seam; a plain mix grows to fit.
class Mix {
 public:
  /// A plain mix, empty, that grows; 1 or 2 channels.
  explicit Mix(int channels);
  /// A mix of a fixed number of frames (at least 1) that wraps round.
  static Mix Looping(int channels, std::size_t frames);

  /// Silences the mix and makes it `frames` long (at least 1 when it wraps), keeping its
  /// storage for reuse.
  void Reset(std::size_t frames);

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
  /// The largest absolute sample value.
  float Peak() const;

  /// The mix as 16-bit PCM, scaled so its loudest sample reaches `peak` (0..1) of full scale.
  /// A plain mix fades out over its last few milliseconds to end without a click.
  ClipData ToClip(std::string name, float peak) const;

 private:
  Mix(int channels, std::size_t frames, bool wraps);
  void AddPanned(double startSeconds, float pan, std::size_t frames,
                 const std::function<void(const BlockSink&)>& render);
  void AddBlock(std::size_t frame, const float* values, std::size_t count, float leftGain, float rightGain);
  void Reserve(std::size_t frames);
  void CheckSource(const Mix& source, const char* what) const;
  std::size_t Wrap(std::size_t frame) const { return frame < left_.size() ? frame : frame % left_.size(); }

  int channels_ = 1;
  bool wraps_ = false;
  std::vector<float> left_;   // the only channel of a mono mix
  std::vector<float> right_;  // empty when mono
};

/// The repeats a looping mix's echo runs over its end before its start: after them what is
/// left is far below hearing.
inline constexpr std::size_t kEchoSettleRepeats = 16;

/// Throws std::invalid_argument unless a tile of `tileFrames` and `levels` of `levelFrames`
/// each can be laid over `frames` (see Mix::AddTiled).
void CheckTiling(std::size_t tileFrames, std::size_t frames, const std::vector<float>& levels, std::size_t levelFrames);

/// The gain `into` frames into a ramp of `length` frames from `before` to `level`.
inline float RampGain(float before, float level, std::size_t into, std::size_t length) {
  return before + (level - before) * static_cast<float>(into) / static_cast<float>(length);
}

/// The gains of a tile laid over `frames` as Mix::AddTiled lays it, span by span:
/// ramp(first, end, rampLength, before, level) for the frames of a ramp between levels (its
/// gains by RampGain from `first`), then steady(first, end, level) for the rest of a span at a
/// level that is not 0.
template <typename Ramp, typename Steady>
void ForEachTiledGain(std::size_t frames, const std::vector<float>& levels, std::size_t levelFrames,
                      std::size_t rampFrames, const Ramp& ramp, const Steady& steady) {
  const std::size_t rampLength = std::min(rampFrames, levelFrames);
  const std::size_t spans = (frames + levelFrames - 1) / levelFrames;
  for (std::size_t k = 0; k < spans; ++k) {
    const float level = levels[k];
    const float before = levels[k == 0 ? spans - 1 : k - 1];
    const std::size_t first = k * levelFrames;
    const std::size_t end = std::min(frames, first + levelFrames);
    const std::size_t rampEnd = before != level ? std::min(end, first + rampLength) : first;
    if (first < rampEnd) ramp(first, rampEnd, rampLength, before, level);
    if (level != 0.0f && rampEnd < end) steady(rampEnd, end, level);
  }
}

/// Equal-power pan gains, left and right, for a pan of −1 (left) … 1 (right).
std::array<float, 2> PanGains(float pan);
/// Full-scale factor that brings a mix whose loudest sample is `loudest` to `peak` (0..1).
float PcmScale(float loudest, float peak);
/// One sample as 16-bit PCM: scaled, clamped to full scale and rounded to the nearest.
inline int16_t ToPcm(float value, float scale) {
  // Adding and taking away 1.5 × 2^23 rounds to the nearest whole number, branch-free.
  constexpr float kRound = 12582912.0f;
  const float scaled = std::clamp(value * scale, -32767.0f, 32767.0f);
  return static_cast<int16_t>((scaled + kRound) - kRound);
}

}  // namespace pd::engine::synth
