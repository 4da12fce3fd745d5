#pragma once
// A looping stereo song summed in the buffer that will hold its 16-bit samples, so that
// writing a song needs about half the memory of a float copy beside its PCM.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/PageAllocator.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthMix.h"

namespace pd::engine::synth {

/// The left channel's floats live in the PCM buffer itself (a float takes the four bytes a
/// stereo frame of two 16-bit samples will), the right channel's beside it until ToClip. The
/// sums are Mix's own, in the same order, so the samples are exactly a looping Mix's.
class SongFrames {
 public:
  /// A silent song of `frames` frames (at least 1).
  explicit SongFrames(std::size_t frames);

  std::size_t Frames() const { return right_.size(); }

  /// As Mix::AddTiled, from a stereo tile.
  void AddTiled(const Mix& tile, const std::vector<float>& levels, std::size_t levelFrames, std::size_t rampFrames);
  /// As Mix::AddMix, from a stereo mix, wrapping round the song's end.
  void AddMix(const Mix& other, std::size_t startFrame, float gain);

  /// The song as a looping clip whose loudest sample reaches `peak` of full scale, as
  /// Mix::ToClip gives it. The song is empty afterwards.
  ClipData TakeClip(std::string name, float peak);

 private:
  float Left(std::size_t frame) const;
  void SetLeft(std::size_t frame, float value);
  void CheckStereo(const Mix& source, const char* what) const;

  std::vector<int16_t> samples_;  // two per frame: the left float until TakeClip, then the PCM
  PagedVector<float> right_;
};

}  // namespace pd::engine::synth
