#include "engine/audio/SongAssembly.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "engine/audio/SynthMix.h"

namespace pd::engine::synth {
namespace {

// The last stretch of a song is summed in a buffer of its own once it is this short.
constexpr std::size_t kLastStretchFrames = std::size_t{1} << 18;

// A stereo echo's repeats, one delay long, each feeding the other side: Mix::AddEcho's ring.
class EchoRing {
 public:
  EchoRing(std::size_t delay, float feedback, float gain, std::size_t firstFrame)
      : left_(delay, 0.0f), right_(delay, 0.0f), feedback_(feedback), gain_(gain), slot_(firstFrame % delay) {}

  /// Feeds the dry sample heard one delay ago; the echo now is in Left(), Right().
  void Step(float dry) {
    const float heard = dry * gain_ + right_[slot_] * feedback_;
    right_[slot_] = left_[slot_] * feedback_;
    left_[slot_] = heard;
    now_ = slot_;
    if (++slot_ == left_.size()) slot_ = 0;
  }
  float Left() const { return left_[now_]; }
  float Right() const { return right_[now_]; }

 private:
  std::vector<float> left_;
  std::vector<float> right_;
  float feedback_;
  float gain_;
  std::size_t slot_;
  std::size_t now_ = 0;
};

// Whether song frames [from, from + count) round the song's end meet [lo, hi).
bool Meets(std::size_t from, std::size_t count, std::size_t songFrames, std::size_t lo, std::size_t hi) {
  const std::size_t end = from + count;
  if (end <= songFrames) return from < hi && lo < end;
  return (from < hi && lo < songFrames) || (0 < hi && lo < end - songFrames);
}

}  // namespace

FloatFrames::FloatFrames(std::byte* bytes, std::size_t lo, std::size_t hi) : bytes_(bytes), lo_(lo), hi_(hi) {
  std::memset(bytes_, 0, (hi - lo) * 2 * sizeof(float));  // all-zero bytes are 0.0f
}

void FloatFrames::Add(std::size_t n, float left, float right) {
  std::byte* at = bytes_ + (n - lo_) * 2 * sizeof(float);
  float pair[2];
  std::memcpy(pair, at, sizeof pair);
  pair[0] += left;
  pair[1] += right;
  std::memcpy(at, pair, sizeof pair);
}

float FloatFrames::Left(std::size_t n) const {
  float value;
  std::memcpy(&value, bytes_ + (n - lo_) * 2 * sizeof(float), sizeof value);
  return value;
}

float FloatFrames::Right(std::size_t n) const {
  float value;
  std::memcpy(&value, bytes_ + (n - lo_) * 2 * sizeof(float) + sizeof(float), sizeof value);
  return value;
}

SongAssembly::SongAssembly(std::size_t frames, std::size_t cycleFrames, std::size_t barFrames, std::size_t levelFrames,
                           std::size_t rampFrames, std::size_t echoFrames)
    : frames_(frames),
      cycleFrames_(cycleFrames),
      barFrames_(barFrames),
      levelFrames_(levelFrames),
      rampFrames_(rampFrames),
      echoFrames_(echoFrames) {
  if (frames == 0 || barFrames == 0 || cycleFrames % barFrames != 0 || frames % cycleFrames != 0 || echoFrames == 0) {
    throw std::invalid_argument("song assembly: " + std::to_string(frames) + " frames are not whole cycles of " +
                                std::to_string(cycleFrames) + " frames in bars of " + std::to_string(barFrames));
  }
}

// The levels as Mix::AddTiled applies them.
std::vector<SongAssembly::Run> SongAssembly::Schedule(const std::vector<float>& levels) const {
  CheckTiling(cycleFrames_, frames_, levels, levelFrames_);
  std::vector<Run> runs;
  ForEachTiledGain(
      frames_, levels, levelFrames_, rampFrames_,
      [&](std::size_t first, std::size_t end, std::size_t length, float before, float level) {
        runs.push_back({first, end, length, before, level});
      },
      [&](std::size_t first, std::size_t end, float level) {
        runs.push_back({first, end, 0, level, level});
      });
  return runs;
}

void SongAssembly::AddTiled(PartNotes notes, std::vector<float> levels) {
  Layer layer{.notes = std::move(notes)};
  layer.schedule = Schedule(levels);
  layers_.push_back(std::move(layer));
}

void SongAssembly::AddTiledWithEcho(PartNotes notes, std::vector<float> levels, float feedback, float gain) {
  if (echoFrames_ >= cycleFrames_) throw std::invalid_argument("song assembly: an echo longer than the cycle");
  Layer layer{.notes = std::move(notes)};
  layer.schedule = Schedule(levels);
  layer.echoes = true;
  layer.feedback = feedback;
  layer.gain = gain;
  layers_.push_back(std::move(layer));
}

void SongAssembly::AddTake(PartNotes lead, std::size_t frames, float pan, float feedback, float gain,
                           std::vector<std::size_t> starts) {
  if (echoFrames_ >= frames) throw std::invalid_argument("song assembly: an echo longer than its phrase");
  Layer layer{.notes = std::move(lead)};
  layer.tiled = false;
  layer.frames = frames;
  const auto [left, right] = PanGains(pan);
  layer.leftGain = 1.0f * left;  // AddMix's gain times the pan
  layer.rightGain = 1.0f * right;
  layer.feedback = feedback;
  layer.gain = gain;
  layer.starts = std::move(starts);
  layers_.push_back(std::move(layer));
}

SongAssembly::Scratch SongAssembly::NewScratch() const { return Scratch(barFrames_ + echoFrames_); }

void SongAssembly::SumStretch(FloatFrames& out, Scratch& scratch) const { Sum(out, scratch); }

float SongAssembly::Loudest() const {
  Scratch scratch = NewScratch();
  const std::size_t stretch = std::min(frames_, kLastStretchFrames);
  PagedVector<float> floats(2 * stretch);
  float loudest = 0.0f;
  for (std::size_t done = 0; done < frames_; done += stretch) {
    FloatFrames frames(reinterpret_cast<std::byte*>(floats.data()), done, std::min(frames_, done + stretch));
    Sum(frames, scratch);
    for (std::size_t n = frames.Lo(); n < frames.Hi(); ++n) {
      loudest = std::max({loudest, std::abs(frames.Left(n)), std::abs(frames.Right(n))});
    }
  }
  return loudest;
}

void SongAssembly::Sum(FloatFrames& out, Scratch& scratch) const {
  for (const Layer& layer : layers_) layer.tiled ? SumTiled(layer, out, scratch) : SumTake(layer, out, scratch);
}

// Bar by bar through the cycle: the bar rendered (with its echo, which runs on through the
// whole cycle) and laid wherever the song plays it within the stretch.
void SongAssembly::SumTiled(const Layer& layer, FloatFrames& out, Scratch& scratch) const {
  const std::size_t delay = layer.echoes ? echoFrames_ : 0;
  PagedVector<float>& left = scratch.left;
  PagedVector<float>& right = scratch.right;
  PagedVector<float>& wetLeft = scratch.wetLeft;
  PagedVector<float>& wetRight = scratch.wetRight;
  const auto signedFrame = [](std::size_t frame) { return static_cast<std::ptrdiff_t>(frame); };

  // The echo of a looping part starts a few repeats before the cycle's end, silently.
  const std::size_t settle = std::min(cycleFrames_, kEchoSettleRepeats * std::max<std::size_t>(delay, 1));
  EchoRing echo(std::max<std::size_t>(delay, 1), layer.feedback, layer.gain, cycleFrames_ - settle);
  if (layer.echoes) {
    for (std::size_t done = 0; done < settle;) {
      const std::size_t count = std::min(barFrames_, settle - done);
      layer.notes.Render(signedFrame(cycleFrames_ - settle + done) - signedFrame(delay), count, left.data(),
                         right.data());
      for (std::size_t i = 0; i < count; ++i) echo.Step((left[i] + right[i]) * 0.5f);
      done += count;
    }
  }

  for (std::size_t bar = 0; bar < cycleFrames_; bar += barFrames_) {
    bool needed = false;
    for (std::size_t lap = 0; lap < frames_; lap += cycleFrames_)
      needed |= out.Lo() < lap + bar + barFrames_ && lap + bar < out.Hi();
    if (!needed && !layer.echoes) continue;
    // The bar, and before it the delay whose sound its echo repeats.
    layer.notes.Render(signedFrame(bar) - signedFrame(delay), barFrames_ + delay, left.data(), right.data());
    const float* dryLeft = left.data() + delay;
    const float* dryRight = right.data() + delay;
    if (layer.echoes) {
      // Mix's very sums: a silent copy plus the dry part at gain 1, then the echo at gain 1.
      for (std::size_t i = 0; i < barFrames_; ++i) {
        echo.Step((left[i] + right[i]) * 0.5f);
        wetLeft[i] = (0.0f + dryLeft[i] * 1.0f) + echo.Left() * 1.0f;
        wetRight[i] = (0.0f + dryRight[i] * 1.0f) + echo.Right() * 1.0f;
      }
      dryLeft = wetLeft.data();
      dryRight = wetRight.data();
    }
    if (!needed) continue;
    for (const Run& run : layer.schedule) {
      for (std::size_t lap = 0; lap < frames_; lap += cycleFrames_) {
        const std::size_t from = std::max({run.first, lap + bar, out.Lo()});
        const std::size_t end = std::min({run.end, lap + bar + barFrames_, out.Hi()});
        for (std::size_t n = from; n < end; ++n) {
          const float gain =
              run.rampLength > 0 ? RampGain(run.before, run.level, n - run.first, run.rampLength) : run.level;
          const std::size_t i = n - lap - bar;
          out.Add(n, dryLeft[i] * gain, dryRight[i] * gain);
        }
      }
    }
  }
}

// A take, bar by bar from its start: the phrase placed in stereo, its echo added, and laid at
// each of its places that meets the stretch.
void SongAssembly::SumTake(const Layer& layer, FloatFrames& out, Scratch& scratch) const {
  const std::size_t delay = echoFrames_;
  PagedVector<float>& lead = scratch.left;
  for (const std::size_t start : layer.starts) {
    if (!Meets(start % frames_, layer.frames, frames_, out.Lo(), out.Hi())) continue;
    EchoRing echo(delay, layer.feedback, layer.gain, delay);
    for (std::size_t first = 0; first < layer.frames; first += barFrames_) {
      const std::size_t count = std::min(barFrames_, layer.frames - first);
      layer.notes.Render(static_cast<std::ptrdiff_t>(first) - static_cast<std::ptrdiff_t>(delay), count + delay,
                         lead.data(), nullptr);
      for (std::size_t i = 0; i < count; ++i) {
        float left = 0.0f + lead[delay + i] * layer.leftGain;
        float right = 0.0f + lead[delay + i] * layer.rightGain;
        if (first + i >= delay) {  // a plain mix's echo starts one delay in
          echo.Step(lead[i]);
          left += echo.Left() * 1.0f;
          right += echo.Right() * 1.0f;
        }
        const std::size_t n = (start + first + i) % frames_;
        if (n >= out.Lo() && n < out.Hi()) out.Add(n, left * 1.0f, right * 1.0f);
      }
    }
  }
}

// The song in stretches: first the loudest sample of each half (in the buffer), then, half of
// what is left at a time, summed again where its floats fit before their samples go in.
ClipData SongAssembly::Write(std::string name, float peak) const {
  ClipData clip;
  clip.name = std::move(name);
  clip.channels = 2;
  clip.samples.assign(2 * frames_ + 2, 0);  // two spare samples: half an odd song's floats fit
  auto* bytes = reinterpret_cast<std::byte*>(clip.samples.data());
  Scratch scratch(barFrames_ + echoFrames_);
  const auto loudestOf = [&](const FloatFrames& frames) {
    float loudest = 0.0f;
    for (std::size_t n = frames.Lo(); n < frames.Hi(); ++n) {
      loudest = std::max({loudest, std::abs(frames.Left(n)), std::abs(frames.Right(n))});
    }
    return loudest;
  };
  const std::size_t half = frames_ / 2;
  FloatFrames later(bytes, half, frames_);
  Sum(later, scratch);
  float loudest = loudestOf(later);
  FloatFrames first(bytes, 0, half);
  Sum(first, scratch);
  loudest = std::max(loudest, loudestOf(first));
  const float scale = PcmScale(loudest, peak);

  // Frame n's samples go where its floats began or before, so a stretch is written in place.
  const auto write = [&](const FloatFrames& frames) {
    for (std::size_t n = frames.Lo(); n < frames.Hi(); ++n) {
      const float left = frames.Left(n);
      const float right = frames.Right(n);
      clip.samples[2 * n] = ToPcm(left, scale);
      clip.samples[2 * n + 1] = ToPcm(right, scale);
    }
  };
  write(first);
  PagedVector<float> last;
  for (std::size_t done = half; done < frames_;) {
    const std::size_t left = frames_ - done;
    if (left <= kLastStretchFrames) {
      last.assign(2 * left, 0.0f);
      FloatFrames stretch(reinterpret_cast<std::byte*>(last.data()), done, frames_);
      Sum(stretch, scratch);
      write(stretch);
      break;
    }
    FloatFrames stretch(bytes + 2 * done * sizeof(int16_t), done, done + left / 2);
    Sum(stretch, scratch);
    write(stretch);
    done += left / 2;
  }
  clip.samples.resize(2 * frames_);
  return clip;
}

}  // namespace pd::engine::synth
