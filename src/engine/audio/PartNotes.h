#pragma once
// The notes of one part of a song, kept as notes rather than samples, so that any stretch of
// the part can be rendered when it is needed, into a buffer only as long as that stretch.
#include <cstddef>
#include <variant>
#include <vector>

#include "engine/audio/SynthVoices.h"

namespace pd::engine::synth {

class PartNotes {
 public:
  /// `loopFrames` > 0: the part is a loop of that many frames, a note running past its end
  /// sounding at its start (as in a looping Mix); 0: the part starts at frame 0 and grows.
  PartNotes(int channels, std::size_t loopFrames);

  /// Adds a note starting `startSeconds` from the part's start, as Mix::Add does.
  void Add(double startSeconds, const Tone& tone);
  void Add(double startSeconds, const Noise& noise);

  /// Frames from the part's start to its last note's end (a looping part: its loop).
  std::size_t Frames() const;

  /// Writes the part's frames `first` … `first + count` (round the loop's end when it loops;
  /// frames before 0 are silent) into `left` and, in stereo, `right`: exactly the samples a
  /// Mix holds there after the same Adds.
  void Render(std::ptrdiff_t first, std::size_t count, float* left, float* right) const;

 private:
  struct Note {
    std::size_t start = 0;   // frame, within the loop when the part loops
    std::size_t frames = 0;  // with the release
    float leftGain = 1.0f;
    float rightGain = 1.0f;
    std::variant<Tone, Noise> sound;
  };
  void AddNote(double startSeconds, float pan, std::size_t frames, std::variant<Tone, Noise> sound);
  bool Overlaps(const Note& note, std::ptrdiff_t first, std::size_t count) const;

  int channels_ = 1;
  std::size_t loopFrames_ = 0;
  std::size_t end_ = 0;  // of the last note, when the part does not loop
  std::vector<Note> notes_;
};

}  // namespace pd::engine::synth
