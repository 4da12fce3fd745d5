/*
 * Plays a looping song from one buffered stretch of samples: Read copies out what is ready and
 * calls WriteStretch for a new stretch whenever the position, which Seek can move, lies outside
 * it.
 */
#include "engine/audio/SongStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/audio/SynthMix.h"

namespace pd::engine::synth {

// Copies the song rather than moving it: argument order is not fixed, so a move could empty it
// before Loudest runs.
SongStream::SongStream(SongAssembly song, float peak) : SongStream(song, peak, song.Loudest()) {}

SongStream::SongStream(SongAssembly song, float peak, float loudest)
    : song_(std::move(song)),
      scale_(PcmScale(loudest, peak)),
      scratch_(song_.NewScratch()),
      floats_(2 * std::min(kStretchFrames, song_.Frames())),
      ready_(2 * std::min(kStretchFrames, song_.Frames())) {}

void SongStream::Seek(std::size_t frame) { position_ = frame % Frames(); }

void SongStream::Read(int16_t* out, std::size_t frames) {
  while (frames > 0) {
    if (position_ < readyFirst_ || position_ >= readyFirst_ + readyFrames_) WriteStretch(position_);
    const std::size_t count = std::min(frames, readyFirst_ + readyFrames_ - position_);
    std::memcpy(out, ready_.data() + 2 * (position_ - readyFirst_), 2 * count * sizeof(int16_t));
    out += 2 * count;
    frames -= count;
    position_ += count;
    if (position_ == Frames()) position_ = 0;
  }
}

// The stretch from `first`, up to the song's end: summed as Write sums, then turned to samples.
void SongStream::WriteStretch(std::size_t first) {
  // In a song of 100000 frames, a stretch from 90000 holds 10000; Read then wraps to 0 and needs a
  // new one.
  const std::size_t end = std::min(Frames(), first + kStretchFrames);
  // Constructing this zeroes the range, so the last stretch's sums don't leak in.
  FloatFrames sums(reinterpret_cast<std::byte*>(floats_.data()), first, end);
  song_.SumStretch(sums, scratch_);
  for (std::size_t n = first; n < end; ++n) {
    ready_[2 * (n - first)] = ToPcm(sums.Left(n), scale_);
    ready_[2 * (n - first) + 1] = ToPcm(sums.Right(n), scale_);
  }
  readyFirst_ = first;
  readyFrames_ = end - first;
}

}  // namespace pd::engine::synth
