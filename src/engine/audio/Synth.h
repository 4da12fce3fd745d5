#pragma once
// The game's sounds and songs, synthesised by the game itself: no audio files ship with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pd::engine {

/// Frames per second of every synthesised clip.
inline constexpr int kClipSampleRate = 44100;

/// A clip of 16-bit PCM, interleaved when stereo.
struct ClipData {
  std::string name;                  ///< unique within its library, e.g. "Hit0"
  int sampleRate = kClipSampleRate;  ///< frames per second
  int channels = 1;                  ///< 1 (mono) or 2 (stereo, left first)
  std::vector<int16_t> samples;      ///< channels × frames values; empty for a clip written on demand

  /// A clip written on demand (a song: too large to hold all of them for the whole run). Its
  /// length is known before it is written; `write` gives its samples, the same on every call.
  std::size_t pendingFrames = 0;
  std::function<std::shared_ptr<const std::vector<int16_t>>()> write;
  /// A song can also be written while it plays: `openStream` gives a new reader from its start
  /// that writes the next frames (channels × frames samples) into its buffer, round its loop,
  /// sample for sample `write`'s. The reader may be used on any one thread. Empty for others.
  using StreamReader = std::function<void(int16_t* out, std::size_t frames)>;
  std::function<StreamReader()> openStream;

  /// Length in seconds of real time (0 for an empty clip).
  float Seconds() const;
  /// Number of frames (samples per channel).
  std::size_t Frames() const;
  /// The samples: `samples` itself, or a clip written on demand written now (shared with
  /// whoever still holds them, freed when nobody does). Hold the pointer while playing them.
  std::shared_ptr<const std::vector<int16_t>> Pcm() const;
};

/// Every clip the game uses, the same on every run: the effects built by the constructor,
/// the songs written when a device first asks for their samples (about 0.2 s each).
/// Effects: Hit0..Hit3, Combo, Miss, Tube, LastBall, EnoughPoints, Victory, Defeat,
/// ButtonClick, Pick, Coin, Reward. Music: Song0..Song2, 60–75 s each, loopable, stereo.
class ClipLibrary {
 public:
  ClipLibrary();

  /// The clip of that name, or nullptr when there is none. The pointer lives as long as the
  /// library.
  const ClipData* Find(std::string_view name) const;
  /// The names of every clip, effects first, then songs, in a fixed order.
  std::vector<std::string> Names() const;

 private:
  std::vector<ClipData> clips_;
};

}  // namespace pd::engine
