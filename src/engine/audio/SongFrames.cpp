/*
 * Sums stereo mixes into one looping song and turns the total into 16-bit samples. Left-channel
 * floats are kept in the bytes of the sample buffer and right-channel floats in an array of their
 * own. AddTiled and AddMix build up the sum, then TakeClip converts it in place and hands the
 * buffer over; Frames() is 0 from then on, so nothing may be added after it.
 */
#include "engine/audio/SongFrames.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace pd::engine::synth {

static_assert(sizeof(float) == 2 * sizeof(int16_t), "a frame's two samples hold one float");

SongFrames::SongFrames(std::size_t frames) : samples_(2 * frames, 0), right_(frames, 0.0f) {
  // All-zero bytes are 0.0f: the left channel starts silent too.
  if (frames == 0) throw std::invalid_argument("song frames: a song needs at least one frame");
}

// Copies the bytes, since reading int16_t storage through a float pointer would break the aliasing
// rules. Valid only until TakeClip overwrites the frame.
float SongFrames::Left(std::size_t frame) const {
  float value;
  std::memcpy(&value, &samples_[2 * frame], sizeof value);
  return value;
}

void SongFrames::SetLeft(std::size_t frame, float value) { std::memcpy(&samples_[2 * frame], &value, sizeof value); }

void SongFrames::CheckStereo(const Mix& source, const char* what) const {
  if (source.Channels() != 2) throw std::invalid_argument(std::string("song frames: a mono mix cannot be ") + what);
}

void SongFrames::AddTiled(const Mix& tile, const std::vector<float>& levels, std::size_t levelFrames,
                          std::size_t rampFrames) {
  CheckStereo(tile, "tiled over a song");
  CheckTiling(tile.Frames(), Frames(), levels, levelFrames);
  const std::size_t tileFrames = tile.Frames();
  const float* left = tile.Channel(0);
  const float* right = tile.Channel(1);
  const auto ramp = [&](std::size_t n, float gain) {
    const std::size_t source = n % tileFrames;
    SetLeft(n, Left(n) + left[source] * gain);
    right_[n] += right[source] * gain;
  };
  const auto steady = [&](std::size_t first, std::size_t end, float level) {
    for (std::size_t n = first; n < end;) {
      const std::size_t source = n % tileFrames;
      // Each run stops where the tile wraps, so the inner loop needs no modulo: with a 100-frame
      // tile, frames 250 up to 420 go as runs of 50, 100 and 20.
      const std::size_t run = std::min(end - n, tileFrames - source);
      for (std::size_t i = 0; i < run; ++i) {
        SetLeft(n + i, Left(n + i) + left[source + i] * level);
        right_[n + i] += right[source + i] * level;
      }
      n += run;
    }
  };
  ForEachTiledGain(Frames(), levels, levelFrames, rampFrames, ramp, steady);
}

void SongFrames::AddMix(const Mix& other, std::size_t startFrame, float gain) {
  CheckStereo(other, "added to a song");
  const float* left = other.Channel(0);
  const float* right = other.Channel(1);
  // In a 1000-frame song, start 2950 becomes 950, and a 100-frame mix fills 950 to 999, then 0 to
  // 49.
  std::size_t frame = startFrame % Frames();
  for (std::size_t n = 0; n < other.Frames(); ++n) {
    SetLeft(frame, Left(frame) + left[n] * gain);
    right_[frame] += right[n] * gain;
    if (++frame == Frames()) frame = 0;
  }
}

ClipData SongFrames::TakeClip(std::string name, float peak) {
  float loudest = 0.0f;
  for (std::size_t n = 0; n < Frames(); ++n) loudest = std::max(loudest, std::abs(Left(n)));
  for (const float value : right_) loudest = std::max(loudest, std::abs(value));
  // One scale serves both channels, which keeps the stereo balance. It has to be known before the
  // loop below starts destroying the left floats.
  const float scale = PcmScale(loudest, peak);
  // Frame by frame in place: frame n's float is read before its two samples overwrite it.
  for (std::size_t n = 0; n < Frames(); ++n) {
    const float left = Left(n);
    samples_[2 * n] = ToPcm(left, scale);
    samples_[2 * n + 1] = ToPcm(right_[n], scale);
  }
  ClipData clip;
  clip.name = std::move(name);
  clip.channels = 2;
  clip.samples = std::move(samples_);
  samples_.clear();
  right_ = {};  // the scratch goes at once
  return clip;
}

}  // namespace pd::engine::synth
