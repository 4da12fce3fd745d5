#pragma once
// The game's sounds and songs, synthesised once at start-up: no audio files ship with it.
#include <cstdint>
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
  std::vector<int16_t> samples;      ///< channels × frames values

  /// Length in seconds of real time (0 for an empty clip).
  float Seconds() const;
  /// Number of frames (samples per channel).
  std::size_t Frames() const;
};

/// Every clip the game uses, built by the constructor: the same on every run, in about a
/// quarter of a second of one core (optimised build).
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
