#pragma once
// Float frames that notes and other mixes are added into, and the step to 16-bit PCM.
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

}  // namespace pd::engine::synth
