#pragma once
// Sums a looping stereo song from its parts straight into its 16-bit samples. The parts are
// kept as notes and rendered a bar at a time, so no part and no float copy of the song is
// ever held whole: the song is summed a stretch at a time in the free end of its own sample
// buffer (two floats a frame, where two 16-bit samples will go), first to find its loudest
// sample, then again, stretch by stretch, to write the samples. Every sum is the one a looping
// Mix makes, in the same order, so the samples are exactly a Mix's.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/PageAllocator.h"
#include "engine/audio/PartNotes.h"
#include "engine/audio/Synth.h"

namespace pd::engine::synth {

class SongAssembly;

/// Two floats a frame for song frames lo … hi, in bytes someone else owns.
class FloatFrames {
 public:
  FloatFrames(std::byte* bytes, std::size_t lo, std::size_t hi);
  std::size_t Lo() const { return lo_; }
  std::size_t Hi() const { return hi_; }
  /// Frame n (lo ≤ n < hi) plus left, right.
  void Add(std::size_t n, float left, float right);
  float Left(std::size_t n) const;
  float Right(std::size_t n) const;

 private:
  std::byte* bytes_;
  std::size_t lo_;
  std::size_t hi_;
};

class SongAssembly {
 public:
  /// A song of `frames` frames (a whole number of cycles of `cycleFrames`, which is a whole
  /// number of `barFrames`), whose parts change level every `levelFrames`, ramping over
  /// `rampFrames`, and whose echoes repeat every `echoFrames`.
  SongAssembly(std::size_t frames, std::size_t cycleFrames, std::size_t barFrames, std::size_t levelFrames,
               std::size_t rampFrames, std::size_t echoFrames);

  /// A looping stereo part of one cycle, repeated over the song at `levels` (one per level
  /// span), as Mix::AddTiled lays it; with an echo (feedback, gain) when `echoes`.
  void AddTiled(PartNotes notes, std::vector<float> levels);
  void AddTiledWithEcho(PartNotes notes, std::vector<float> levels, float feedback, float gain);
  /// A mono phrase placed at `pan` with its echo (a plain Mix of `frames`, AddMix then
  /// AddEcho), added to the song at each of `starts` in turn, round the song's end.
  void AddTake(PartNotes lead, std::size_t frames, float pan, float feedback, float gain,
               std::vector<std::size_t> starts);

  /// The song's samples, its loudest at `peak` of full scale.
  ClipData Write(std::string name, float peak) const;

  std::size_t Frames() const { return frames_; }
  /// The loudest sample of the whole song, summed a stretch at a time in a buffer of its own.
  float Loudest() const;

  /// A bar and an echo's delay of working buffers, for summing stretches of the song.
  struct Scratch {
    explicit Scratch(std::size_t frames) : left(frames), right(frames), wetLeft(frames), wetRight(frames) {}
    PagedVector<float> left;
    PagedVector<float> right;
    PagedVector<float> wetLeft;
    PagedVector<float> wetRight;
  };
  Scratch NewScratch() const;
  /// Song frames lo … hi summed into `out`, exactly the floats Write turns into samples.
  void SumStretch(FloatFrames& out, Scratch& scratch) const;

 private:
  // A stretch of a tiled part at one level, or ramping to it from `before` over rampLength.
  struct Run {
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t rampLength = 0;  // 0: held at `level`
    float before = 0.0f;
    float level = 0.0f;
  };

  struct Layer {
    PartNotes notes;
    bool tiled = true;
    std::vector<Run> schedule{};  // tiled
    bool echoes = false;
    float feedback = 0.0f;
    float gain = 0.0f;
    std::size_t frames = 0;  // a take's
    float leftGain = 1.0f;   // a take's pan
    float rightGain = 1.0f;
    std::vector<std::size_t> starts{};
  };

  void Sum(FloatFrames& out, Scratch& scratch) const;
  void SumTiled(const Layer& layer, FloatFrames& out, Scratch& scratch) const;
  void SumTake(const Layer& layer, FloatFrames& out, Scratch& scratch) const;
  std::vector<Run> Schedule(const std::vector<float>& levels) const;

  std::size_t frames_;
  std::size_t cycleFrames_;
  std::size_t barFrames_;
  std::size_t levelFrames_;
  std::size_t rampFrames_;
  std::size_t echoFrames_;
  std::vector<Layer> layers_;
};

}  // namespace pd::engine::synth
