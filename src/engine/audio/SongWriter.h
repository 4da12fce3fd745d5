#pragma once
// Turns a short description of a song (key, tempo, chords, form) into a loopable stereo clip:
// pad, bass, broken-chord keys, gentle drums and a soft lead with an echo.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/PartNotes.h"
#include "engine/audio/SongAssembly.h"
#include "engine/audio/SongStream.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthMix.h"

namespace pd::engine::synth {

/// A chord, in semitones above the key's tonic.
struct Chord {
  int root = 0;                         ///< semitones above the tonic, 0..11
  std::vector<int> intervals{0, 4, 7};  ///< chord tones above its root (a triad or a seventh)
};

/// Four bars of a song: which parts play, and which tune the lead plays.
struct Section {
  bool pad = true;
  bool bass = true;
  bool keys = true;
  bool drums = true;
  int melody = -1;  ///< −1: no lead; otherwise the phrase number (same number, same tune)
};

/// One note of a repeating per-bar figure, in beats from the bar's start.
struct Hit {
  float beat = 0.0f;    ///< 0..4
  float length = 1.0f;  ///< beats
  int step = 0;         ///< bass: semitones above the chord root; keys: index into the voiced chord
};

/// The whole of a song.
struct SongPlan {
  std::string name;
  int tonic = 60;                  ///< MIDI note of the key's tonic near the pad's register, e.g. 65 = F4
  bool minor = false;              ///< natural minor scale for the lead, else major
  double bpm = 80.0;               ///< beats per minute, four beats a bar
  std::vector<Chord> progression;  ///< one chord a bar, 4 or 8 bars, repeated through the form
  std::vector<Section> form;       ///< four bars each; the song's length
  std::vector<Hit> bassFigure;     ///< per bar
  std::vector<Hit> keysFigure;     ///< per bar
  std::vector<float> kicks;        ///< beats of the bar
  std::vector<float> rims;         ///< beats of the bar
  float shakerEvery = 0.5f;        ///< beats between shaker ticks
  uint32_t seed = 1;               ///< the lead's tunes and the drums' noise
  /// The song's loudest summed sample (SongAssembly::Loudest), stored so that a song played while
  /// it is written starts without a first pass over it; 0: not stored, found by that pass.
  float loudest = 0.0f;
};

/// Writes songs: the notes of each part, summed a bar at a time into the song's 16-bit
/// samples (see SongAssembly), so that writing a song takes little more than its samples.
class SongWriter {
 public:
  /// The song's loudest sample, of full scale: music sits under the effects.
  static constexpr float kSongPeak = 0.7f;

  /// The song as a stereo clip whose end runs seamlessly into its start. Throws
  /// std::invalid_argument when the form is not a whole number of progressions.
  ClipData Write(const SongPlan& plan);
  /// The frames Write gives the song, without writing it. Throws as Write does.
  static std::size_t Frames(const SongPlan& plan);
  /// The song's parts laid out, not yet summed: Write's song before its samples. Throws as Write does.
  static SongAssembly Assemble(const SongPlan& plan);
  /// The song written a stretch at a time as it plays, sample for sample Write's (at the plan's
  /// stored loudest sample, when it has one). Throws as Write does.
  static SongStream Stream(const SongPlan& plan);

  /// Beats and bars in whole frames (internal to the writer).
  struct Timing;

 private:
  static void LayChordParts(const SongPlan& plan, const Timing& timing, SongAssembly& song);
  static void LayLead(const SongPlan& plan, const Timing& timing, SongAssembly& song);
};

}  // namespace pd::engine::synth
