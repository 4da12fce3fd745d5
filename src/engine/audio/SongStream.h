#pragma once
// A song written a stretch at a time while it plays, round and round its loop: only a
// stretch of samples and the song's notes are held, never the whole song. Its samples are
// exactly SongAssembly::Write's.
#include <cstddef>
#include <cstdint>

#include "engine/audio/PageAllocator.h"
#include "engine/audio/SongAssembly.h"

namespace pd::engine::synth {

class SongStream {
 public:
  /// Frames written at a time (about 1.5 s): each stretch sums the song's parts once more.
  static constexpr std::size_t kStretchFrames = std::size_t{1} << 16;

  /// The song, its loudest at `peak` of full scale (found with a first pass over the song that
  /// keeps no samples), playing from its start.
  SongStream(SongAssembly song, float peak);
  /// As above, with the song's loudest sample already known (SongAssembly::Loudest).
  SongStream(SongAssembly song, float peak, float loudest);

  std::size_t Frames() const { return song_.Frames(); }
  /// The frame the next Read begins with.
  std::size_t Position() const { return position_; }
  /// Plays on from `frame` (taken round the song's length).
  void Seek(std::size_t frame);
  /// The next `frames` frames (2 × frames samples, left first) into `out`, from the song's
  /// start again after its end.
  void Read(int16_t* out, std::size_t frames);

 private:
  void WriteStretch(std::size_t first);

  SongAssembly song_;
  float scale_;
  SongAssembly::Scratch scratch_;
  PagedVector<float> floats_;   // a stretch's sums, two a frame
  PagedVector<int16_t> ready_;  // the written stretch's samples
  std::size_t readyFirst_ = 0;
  std::size_t readyFrames_ = 0;
  std::size_t position_ = 0;
};

}  // namespace pd::engine::synth
