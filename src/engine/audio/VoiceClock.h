#pragma once
// Keeps time for voices that make no sound (headless, or no sound card): each plays for its
// clip's length of real time as frames pass, or for ever when it loops.
#include <string>
#include <vector>

namespace pd::engine {

class VoiceClock {
 public:
  /// A new silent voice; ids count from 0.
  int Create();
  /// Number of voices created.
  int Count() const { return static_cast<int>(voices_.size()); }
  /// The voice starts playing something `seconds` long (real time); a loop plays until Stop.
  /// Nothing plays when `seconds` is 0.
  void Start(int voice, double seconds, bool loop);
  void Stop(int voice);
  /// Playing since Start and not yet `seconds` of Advance later (looping: until Stop).
  bool IsPlaying(int voice) const;
  /// Real time passes for every voice.
  void Advance(double realSeconds);
  /// Throws std::out_of_range naming `who` when the voice was never created.
  void Check(int voice, const char* who) const;

 private:
  struct Voice {
    bool playing = false;
    bool loop = false;
    double remaining = 0.0;  // seconds of real time left to play
  };
  std::vector<Voice> voices_;
};

}  // namespace pd::engine
