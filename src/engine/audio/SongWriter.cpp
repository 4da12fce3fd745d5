#include "engine/audio/SongWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/audio/SynthMix.h"

namespace pd::engine::synth {

namespace {

constexpr int kBeatsPerBar = 4;
constexpr int kBarsPerSection = 4;
constexpr float kLeadPan = 0.15f;         // a little right; its echo answers from the left
constexpr double kLeadTailSeconds = 4.0;  // a phrase's last note and echoes ring on this long

constexpr std::array<int, 7> kMajorScale{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinorScale{0, 2, 3, 5, 7, 8, 10};

}  // namespace

// Whole frames per beat, so that bars, progressions and the song are whole frames too and
// the tiled parts line up exactly.
struct SongWriter::Timing {
  explicit Timing(double bpm)
      : beatFrames(ToFrames(60.0 / bpm)),
        beatSeconds(static_cast<double>(beatFrames) / kClipSampleRate),
        barFrames(beatFrames * kBeatsPerBar) {}
  double Seconds(double beats) const { return beats * beatSeconds; }

  std::size_t beatFrames = 0;
  double beatSeconds = 0.0;
  std::size_t barFrames = 0;
};

namespace {

using Timing = SongWriter::Timing;

// The echo's delay: a dotted eighth.
std::size_t EchoFrames(const Timing& timing) { return timing.beatFrames * 3 / 4; }

int Fold(int note, int low) {
  const int offset = ((note - low) % 12 + 12) % 12;
  return low + offset;
}

// The chord's tones as MIDI notes in the octave around `centre`: close voicings that move
// little from chord to chord.
std::vector<int> Voice(const SongPlan& plan, const Chord& chord, int centre) {
  std::vector<int> notes;
  for (const int interval : chord.intervals) notes.push_back(Fold(plan.tonic + chord.root + interval, centre - 6));
  std::sort(notes.begin(), notes.end());
  return notes;
}

bool InChord(const SongPlan& plan, const Chord& chord, int note) {
  return std::any_of(chord.intervals.begin(), chord.intervals.end(),
                     [&](int interval) { return Fold(plan.tonic + chord.root + interval, 0) == Fold(note, 0); });
}

// Warm held chords, their tones spread across the stereo field from low-left to high-right.
void RenderPad(const SongPlan& plan, const Timing& timing, PartNotes& pad) {
  for (std::size_t bar = 0; bar < plan.progression.size(); ++bar) {
    const std::vector<int> notes = Voice(plan, plan.progression[bar], plan.tonic);
    for (std::size_t i = 0; i < notes.size(); ++i) {
      Tone tone;
      tone.frequency = MidiToHz(static_cast<float>(notes[i]));
      tone.seconds = static_cast<float>(timing.Seconds(kBeatsPerBar));
      tone.gain = 0.08f;
      tone.pan = -0.6f + 1.2f * static_cast<float>(i) / static_cast<float>(std::max<std::size_t>(1, notes.size() - 1));
      tone.wave = &SoftSawWave();
      tone.envelope = {.attack = 0.45f, .decay = 1.5f, .sustain = 0.7f, .release = 0.9f};
      pad.Add(timing.Seconds(static_cast<double>(bar) * kBeatsPerBar), tone);
    }
  }
}

void RenderBass(const SongPlan& plan, const Timing& timing, PartNotes& bass) {
  for (std::size_t bar = 0; bar < plan.progression.size(); ++bar) {
    const int root = Fold(plan.tonic - 24 + plan.progression[bar].root, plan.tonic - 29);
    for (const Hit& hit : plan.bassFigure) {
      Tone tone;
      tone.frequency = MidiToHz(static_cast<float>(root + hit.step));
      tone.seconds = static_cast<float>(timing.Seconds(hit.length * 0.9));
      tone.gain = 0.34f;
      tone.wave = &WarmWave();
      tone.envelope = {.attack = 0.008f, .decay = 0.35f, .sustain = 0.55f, .release = 0.1f};
      bass.Add(timing.Seconds(static_cast<double>(bar) * kBeatsPerBar + hit.beat), tone);
    }
  }
}

// Broken chords on a soft electric-piano voice.
void RenderKeys(const SongPlan& plan, const Timing& timing, PartNotes& keys) {
  for (std::size_t bar = 0; bar < plan.progression.size(); ++bar) {
    std::vector<int> notes = Voice(plan, plan.progression[bar], plan.tonic + 12);
    notes.push_back(notes.front() + 12);
    float pan = -0.35f;
    for (const Hit& hit : plan.keysFigure) {
      Tone tone;
      tone.frequency = MidiToHz(static_cast<float>(notes[static_cast<std::size_t>(hit.step) % notes.size()]));
      tone.seconds = static_cast<float>(timing.Seconds(hit.length));
      tone.gain = 0.1f;
      tone.pan = pan;
      tone.fmRatio = 1.0f;
      tone.fmIndex = 1.1f;
      tone.fmDecay = 0.25f;
      tone.envelope = {.attack = 0.004f, .decay = 0.4f, .sustain = 0.1f, .release = 0.2f};
      keys.Add(timing.Seconds(static_cast<double>(bar) * kBeatsPerBar + hit.beat), tone);
      pan = -pan;
    }
  }
}

void RenderDrums(const SongPlan& plan, const Timing& timing, PartNotes& drums) {
  uint32_t seed = plan.seed;
  for (std::size_t bar = 0; bar < plan.progression.size(); ++bar) {
    const double barStart = static_cast<double>(bar) * kBeatsPerBar;
    for (const float beat : plan.kicks) {
      const Tone kick{.frequency = 110.0f,
                      .endFrequency = 45.0f,
                      .glide = 0.08f,
                      .seconds = 0.25f,
                      .gain = 0.42f,
                      .envelope = {.attack = 0.001f, .decay = 0.11f, .sustain = 0.0f, .release = 0.05f}};
      drums.Add(timing.Seconds(barStart + beat), kick);
    }
    for (const float beat : plan.rims) {
      const Noise rim{.seconds = 0.1f,
                      .gain = 0.35f,
                      .pan = -0.1f,
                      .lowpassHz = 5000.0f,
                      .highpassHz = 1200.0f,
                      .seed = ++seed,
                      .envelope = {.attack = 0.001f, .decay = 0.045f, .sustain = 0.0f, .release = 0.05f}};
      drums.Add(timing.Seconds(barStart + beat), rim);
    }
    int tick = 0;
    for (float beat = 0.0f; beat < kBeatsPerBar; beat += plan.shakerEvery, ++tick) {
      const Noise shaker{.seconds = 0.04f,
                         .gain = tick % 2 == 1 ? 0.22f : 0.13f,  // lean on the off-beats
                         .pan = 0.3f,
                         .lowpassHz = 12000.0f,
                         .highpassHz = 6000.0f,
                         .seed = ++seed,
                         .envelope = {.attack = 0.004f, .decay = 0.02f, .sustain = 0.0f, .release = 0.03f}};
      drums.Add(timing.Seconds(barStart + beat), shaker);
    }
  }
}

struct Note {
  double beat = 0.0;    // from the section's start
  double length = 1.0;  // beats
  int midi = 60;
};

// Rhythms of one bar of the lead, (start, length) in beats.
using Rhythm = std::vector<std::pair<float, float>>;
const std::array<Rhythm, 6> kRhythms{{
    {{0.0f, 1.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}},
    {{0.0f, 1.5f}, {1.5f, 0.5f}, {2.0f, 2.0f}},
    {{0.0f, 2.0f}, {2.0f, 1.0f}, {3.0f, 1.0f}},
    {{0.0f, 3.0f}, {3.0f, 1.0f}},
    {{0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.5f}, {3.5f, 0.5f}},
    {{0.0f, 1.0f}, {1.0f, 0.5f}, {1.5f, 0.5f}, {2.0f, 2.0f}},
}};
const std::array<Rhythm, 2> kCadences{{{{0.0f, 1.0f}, {1.0f, 3.0f}}, {{0.0f, 4.0f}}}};

// The lead's note on a degree of the scale (0 = the tonic an octave above the pad).
int DegreeToMidi(const SongPlan& plan, int degree) {
  const auto& scale = plan.minor ? kMinorScale : kMajorScale;
  const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
  return plan.tonic + 12 + 12 * octave + scale[static_cast<std::size_t>(degree - 7 * octave)];
}

// Four bars of tune. The phrase number alone picks the rhythm and the melodic steps, so a
// phrase comes back recognisably over other chords; notes on strong beats then settle on
// a tone of the chord under them, and the last on the chord's root or third.
std::vector<Note> WritePhrase(const SongPlan& plan, int phrase, std::size_t firstBar) {
  constexpr int kLowest = -4;
  constexpr int kHighest = 6;
  constexpr std::array<int, 9> kSteps{-2, -1, -1, 0, 1, 1, 2, -1, 1};
  Random random(plan.seed * 2654435761u + static_cast<uint32_t>(phrase) * 40503u + 1u);
  const std::size_t motif = static_cast<std::size_t>(random.Below(static_cast<int>(kRhythms.size())));
  const std::size_t answer = static_cast<std::size_t>(random.Below(static_cast<int>(kRhythms.size())));
  const std::array<const Rhythm*, kBarsPerSection> bars{
      &kRhythms[motif], &kRhythms[answer], &kRhythms[motif],
      &kCadences[static_cast<std::size_t>(random.Below(static_cast<int>(kCadences.size())))]};

  std::vector<Note> notes;
  int degree = phrase % 2 == 0 ? 0 : 3;
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    const Chord& chord = plan.progression[(firstBar + bar) % plan.progression.size()];
    for (std::size_t i = 0; i < bars[bar]->size(); ++i) {
      const auto [beat, length] = (*bars[bar])[i];
      degree += kSteps[static_cast<std::size_t>(random.Below(static_cast<int>(kSteps.size())))];
      if (degree > kHighest) degree = kHighest - 1;
      if (degree < kLowest) degree = kLowest + 1;
      const bool last = bar + 1 == bars.size() && i + 1 == bars[bar]->size();
      const bool strong = beat == 0.0f || beat == 2.0f;
      if (strong || last) {
        for (const int shift : {0, -1, 1, -2, 2, -3, 3}) {
          const int midi = DegreeToMidi(plan, degree + shift);
          const bool fits = last ? Fold(midi, 0) == Fold(plan.tonic + chord.root, 0) ||
                                       Fold(midi, 0) == Fold(plan.tonic + chord.root + chord.intervals[1], 0)
                                 : InChord(plan, chord, midi);
          if (fits) {
            degree += shift;
            break;
          }
        }
      }
      notes.push_back({static_cast<double>(bar) * kBeatsPerBar + beat, length, DegreeToMidi(plan, degree)});
    }
  }
  return notes;
}

// One phrase of the lead, starting at the mix's start: mono, as the echo gives it its width.
void RenderPhrase(const SongPlan& plan, const Timing& timing, int phrase, std::size_t firstBar, PartNotes& lead) {
  for (const Note& note : WritePhrase(plan, phrase, firstBar)) {
    Tone tone;
    tone.frequency = MidiToHz(static_cast<float>(note.midi));
    tone.seconds = static_cast<float>(timing.Seconds(note.length * 0.92));
    tone.gain = 0.2f;
    tone.wave = &WarmWave();
    tone.vibratoHz = 5.0f;
    tone.vibratoDepth = 0.0045f;
    tone.vibratoDelay = 0.2f;
    tone.envelope = {.attack = 0.04f, .decay = 0.5f, .sustain = 0.65f, .release = 0.3f};
    lead.Add(timing.Seconds(note.beat), tone);
  }
}

std::vector<float> Levels(const SongPlan& plan, bool Section::*part) {
  std::vector<float> levels;
  for (const Section& section : plan.form) levels.push_back(section.*part ? 1.0f : 0.0f);
  return levels;
}

void CheckPlan(const SongPlan& plan) {
  const std::size_t bars = plan.form.size() * kBarsPerSection;
  if (plan.progression.empty() || bars == 0 || bars % plan.progression.size() != 0) {
    throw std::invalid_argument("song " + plan.name + ": " + std::to_string(bars) +
                                " bars of form are not a whole number of " + std::to_string(plan.progression.size()) +
                                "-bar progressions");
  }
  for (const Chord& chord : plan.progression) {
    if (chord.intervals.size() < 2) throw std::invalid_argument("song " + plan.name + ": a chord needs a third");
  }
}

}  // namespace

std::size_t SongWriter::Frames(const SongPlan& plan) {
  CheckPlan(plan);
  return Timing(plan.bpm).barFrames * kBarsPerSection * plan.form.size();
}

SongAssembly SongWriter::Assemble(const SongPlan& plan) {
  const Timing timing(plan.bpm);
  const std::size_t cycleFrames = timing.barFrames * plan.progression.size();
  SongAssembly song(Frames(plan), cycleFrames, timing.barFrames, timing.barFrames * kBarsPerSection, timing.beatFrames,
                    EchoFrames(timing));
  LayChordParts(plan, timing, song);
  LayLead(plan, timing, song);
  return song;
}

ClipData SongWriter::Write(const SongPlan& plan) { return Assemble(plan).Write(plan.name, kSongPeak); }

SongStream SongWriter::Stream(const SongPlan& plan) {
  SongAssembly song = Assemble(plan);
  const float loudest = plan.loudest > 0.0f ? plan.loudest : song.Loudest();
  return SongStream(std::move(song), kSongPeak, loudest);
}

// Parts that follow the chords sound the same on every pass of the progression: each is
// written once and laid over the song at the level the form gives it.
void SongWriter::LayChordParts(const SongPlan& plan, const Timing& timing, SongAssembly& song) {
  const std::size_t cycleFrames = timing.barFrames * plan.progression.size();
  const auto part = [&](void (*render)(const SongPlan&, const Timing&, PartNotes&)) {
    PartNotes notes(2, cycleFrames);  // one pass of the progression
    render(plan, timing, notes);
    return notes;
  };
  song.AddTiled(part(&RenderPad), Levels(plan, &Section::pad));
  song.AddTiled(part(&RenderBass), Levels(plan, &Section::bass));
  song.AddTiled(part(&RenderDrums), Levels(plan, &Section::drums));
  song.AddTiledWithEcho(part(&RenderKeys), Levels(plan, &Section::keys), 0.3f, 0.25f);  // with their own echo
}

// A phrase over the same bars of the progression sounds the same wherever the form plays
// it, so each is written once, with its echo, and laid at each of its places.
void SongWriter::LayLead(const SongPlan& plan, const Timing& timing, SongAssembly& song) {
  const std::size_t sectionFrames = timing.barFrames * kBarsPerSection;
  const auto cycleBar = [&](std::size_t section) { return section * kBarsPerSection % plan.progression.size(); };
  std::vector<bool> laid(plan.form.size(), false);
  for (std::size_t section = 0; section < plan.form.size(); ++section) {
    const int phrase = plan.form[section].melody;
    if (phrase < 0 || laid[section]) continue;
    PartNotes lead(1, 0);  // the phrase alone, mono: its echo gives it its width
    RenderPhrase(plan, timing, phrase, cycleBar(section), lead);
    std::vector<std::size_t> starts;
    for (std::size_t again = section; again < plan.form.size(); ++again) {
      if (plan.form[again].melody == phrase && cycleBar(again) == cycleBar(section)) {
        starts.push_back(again * sectionFrames);
        laid[again] = true;
      }
    }
    const std::size_t frames = std::max(sectionFrames + ToFrames(kLeadTailSeconds), lead.Frames());
    song.AddTake(std::move(lead), frames, kLeadPan, 0.35f, 0.3f, std::move(starts));
  }
}

}  // namespace pd::engine::synth
