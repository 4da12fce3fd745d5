// The synthesiser and its clip library: what the game's sounds and songs must be (named,
// long enough, audible, unclipped, seamless when looped, the same on every run), and the
// mixing steps they are built from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/PartNotes.h"
#include "engine/audio/SongWriter.h"
#include "engine/audio/Songs.h"
#include "engine/audio/SoundEffects.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthMix.h"
#include "engine/audio/VoiceClock.h"

namespace pd::engine {
namespace {

using synth::Mix;

// Finds the largest magnitude in [first, end). Positions count samples, not frames, so in a stereo
// clip frame n begins at 2n. `end` is cut to the size, which makes the default mean the whole
// clip, and an empty range gives 0. Widening to int first lets -32768 count as 32768.
int PeakOf(const std::vector<int16_t>& samples, std::size_t first = 0, std::size_t end = SIZE_MAX) {
  int peak = 0;
  for (std::size_t i = first; i < std::min(end, samples.size()); ++i) peak = std::max(peak, std::abs(int{samples[i]}));
  return peak;
}

// The expected length of one effect; both limits are inclusive.
struct EffectCase {
  const char* name;
  float minSeconds;
  float maxSeconds;
};

// Every effect the sound manager's fields ask for, with the length it should have.
const EffectCase kEffects[] = {
    {"Hit0", 0.1f, 0.6f},         {"Hit1", 0.1f, 0.6f},    {"Hit2", 0.1f, 0.6f},   {"Hit3", 0.1f, 0.6f},
    {"Combo", 0.3f, 1.0f},        {"Miss", 0.1f, 0.5f},    {"Tube", 0.15f, 0.6f},  {"LastBall", 0.15f, 0.6f},
    {"EnoughPoints", 0.6f, 2.0f}, {"Victory", 2.0f, 3.0f}, {"Defeat", 1.7f, 2.3f}, {"ButtonClick", 0.01f, 0.15f},
    {"Pick", 0.1f, 0.5f},         {"Coin", 0.2f, 0.8f},    {"Reward", 0.6f, 2.0f},
};
// The library test also counts these names, so a new song has to be added here as well.
const char* const kSongs[] = {"Song0", "Song1", "Song2"};

// Returns a reference into `clips`, which must therefore outlive it; do not pass a temporary. A
// missing name throws, which gtest reports as a failure of the running test.
const ClipData& Named(const std::vector<ClipData>& clips, const std::string& name) {
  const auto found = std::find_if(clips.begin(), clips.end(), [&](const ClipData& c) { return c.name == name; });
  if (found == clips.end()) throw std::runtime_error("no clip named " + name);
  return *found;
}

// Each test process builds what it checks: synthesis takes a moment, the songs most.

TEST(SoundEffectsTest, AreMonoOfTheirLengthAudibleUnclippedAndClickFree) {
  const std::vector<ClipData> effects = synth::BuildSoundEffects();
  // The equal count, together with finding every listed name below, leaves no room for an effect
  // that the table does not have.
  EXPECT_EQ(effects.size(), std::size(kEffects));
  for (const EffectCase& effect : kEffects) {
    SCOPED_TRACE(effect.name);
    const ClipData& clip = Named(effects, effect.name);
    EXPECT_EQ(clip.channels, 1);
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_GE(clip.Seconds(), effect.minSeconds);
    EXPECT_LE(clip.Seconds(), effect.maxSeconds);
    const int peak = PeakOf(clip.samples);
    EXPECT_GT(peak, 32767 / 2) << "normalised to a clear level";
    EXPECT_LT(peak, 32767) << "never at full scale";
    EXPECT_LT(std::abs(clip.samples.front()), 2000) << "starts from silence";
    EXPECT_EQ(clip.samples.back(), 0) << "ends in silence";
  }
}

TEST(SoundEffectsTest, AreTheSameOnEveryRun) {
  // Two separate builds in one process would differ if any draw were unseeded or any state were
  // carried over from the first.
  const std::vector<ClipData> first = synth::BuildSoundEffects();
  const std::vector<ClipData> second = synth::BuildSoundEffects();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].samples, second[i].samples) << first[i].name;
}

TEST(SongsTest, AreStereoAMinuteOrMoreNeverSilentAndLoopWithoutAClick) {
  const std::vector<ClipData> songs = synth::BuildSongs();
  std::set<std::size_t> lengths;
  for (const char* name : kSongs) {
    SCOPED_TRACE(name);
    const ClipData& song = Named(songs, name);
    EXPECT_EQ(song.channels, 2);
    EXPECT_GE(song.Seconds(), 60.0f);
    EXPECT_LE(song.Seconds(), 75.0f);
    EXPECT_LT(PeakOf(song.samples), 32767);
    lengths.insert(song.Frames());

    // Every two seconds of the song has something in it: no dead gaps between sections.
    const std::size_t window = 2 * 44100 * 2;
    // A window is 176400 samples: two seconds of 44100 frames with two channels. A remainder
    // shorter than a window at the song's end is not checked.
    for (std::size_t first = 0; first + window <= song.samples.size(); first += window) {
      EXPECT_GT(PeakOf(song.samples, first, first + window), 32767 / 20) << "at " << first / (2 * 44100) << " s";
    }
    // Played again from the start, the step from the last frame to the first is like any other.
    for (std::size_t side = 0; side < 2; ++side) {
      int largestStep = 0;
      // Samples alternate left and right, so the previous value of the same side is two back.
      // Comparing neighbours would measure the stereo difference instead of the movement of the
      // wave.
      for (std::size_t i = side + 2; i < song.samples.size(); i += 2) {
        largestStep = std::max(largestStep, std::abs(song.samples[i] - song.samples[i - 2]));
      }
      // The step over the seam is measured against the song's own largest step, so no fixed
      // threshold has to suit every song. The last frame's sample for this side is at size - 2 +
      // side.
      EXPECT_LE(std::abs(song.samples[side] - song.samples[song.samples.size() - 2 + side]), largestStep);
    }
  }
  EXPECT_EQ(lengths.size(), 3u) << "three tempos, three lengths";
}

TEST(SongsTest, AreTheSameOnEveryRun) {
  // The lead's tunes come from seeded draws; the second song is written in reused buffers.
  const synth::SongPlan plan = synth::SongPlans().back();
  // One writer does both writes on purpose: anything left in its buffers by the first would change
  // the second.
  synth::SongWriter writer;
  const ClipData first = writer.Write(plan);
  EXPECT_EQ(writer.Write(plan).samples, first.samples);
}

// A digest of every sample, so that a change in how songs are written cannot change a bit of
// what they sound like unnoticed.
uint64_t Fnv1a(const std::vector<int16_t>& samples) {
  // The 64-bit FNV-1a start value; each byte is mixed in by xor and then multiplied by the FNV
  // prime, with overflow wrapping as the hash requires.
  uint64_t hash = 14695981039346656037ull;
  for (const int16_t sample : samples) {
    for (const int shift : {0, 8}) {
      // The cast to unsigned keeps the sign from spreading into the shifted bits. Taking the low
      // byte first by shifting makes the digest independent of the machine's byte order: -2 is
      // 0xfffe and gives 0xfe, then 0xff.
      hash ^= (static_cast<uint16_t>(sample) >> shift) & 0xffu;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

TEST(SongsTest, SoundExactlyAsRecorded) {
  // Entries are compared by position, so their order must be that of BuildSongs. A deliberate
  // change to a song's sound needs its digest recorded again, and its frame count too if the
  // length moves: 2822400 frames are 64 s.
  struct Recorded {
    const char* name;
    std::size_t frames;
    uint64_t digest;
  };
  const std::vector<Recorded> recorded{
      {"Song0", 3024000, 10610115846691684279ull},
      {"Song1", 2940000, 13990028707420159694ull},
      {"Song2", 2822400, 12881206844033791416ull},
  };
  const std::vector<ClipData> songs = synth::BuildSongs();
  ASSERT_EQ(songs.size(), recorded.size());
  for (std::size_t i = 0; i < songs.size(); ++i) {
    EXPECT_EQ(songs[i].name, recorded[i].name);
    EXPECT_EQ(songs[i].Frames(), recorded[i].frames) << recorded[i].name;
    EXPECT_EQ(Fnv1a(songs[i].samples), recorded[i].digest) << recorded[i].name;
  }
}

TEST(SongsTest, WrittenOnDemandKnowTheirLengthAtOnceAndWriteTheSameSamples) {
  const std::vector<ClipData> written = synth::BuildSongs();
  const std::vector<ClipData> onDemand = synth::OnDemandSongs();
  ASSERT_EQ(onDemand.size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(written[i].name);
    const ClipData& song = onDemand[i];
    EXPECT_EQ(song.name, written[i].name);
    // The length and format below are read while the samples are still absent, so they cannot come
    // from the sample count.
    EXPECT_TRUE(song.samples.empty()) << "nothing is held before it is asked for";
    EXPECT_EQ(song.Frames(), written[i].Frames());
    EXPECT_EQ(song.channels, written[i].channels);
    EXPECT_EQ(song.sampleRate, written[i].sampleRate);

    std::shared_ptr<const std::vector<int16_t>> held = song.Pcm();
    EXPECT_EQ(*held, written[i].samples) << "the same sound as written all at once";
    // This compares the pointers, not the samples: a second request has to return the very same
    // buffer.
    EXPECT_EQ(song.Pcm(), held) << "shared while held, not written twice";
    // Once nobody holds them they are freed; asked for again they are written again, the same.
    const std::weak_ptr<const std::vector<int16_t>> watch = held;
    // The weak pointer does not keep the samples alive, so if they expire here, `held` was the
    // last owner and the clip itself keeps no strong reference.
    held.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(*song.Pcm(), written[i].samples);
  }
}

// Read in uneven parts (none a divisor of a stretch or a bar), a song streamed once round
// its loop gives Write's samples at every frame, across stretch ends and the loop's wrap; its
// stored loudest sample is the one a pass over it finds.
TEST(SongsTest, StreamedWhilePlayingWritesExactlyTheWholeSongsSamples) {
  const std::vector<ClipData> written = synth::BuildSongs();
  const std::vector<synth::SongPlan> plans = synth::SongPlans();
  ASSERT_EQ(plans.size(), written.size());
  for (std::size_t i = 0; i < plans.size(); ++i) {
    SCOPED_TRACE(plans[i].name);
    // Assembling the song again checks the value stored in its plan. A change to a plan that
    // alters its loudest sample must update that value too.
    EXPECT_EQ(plans[i].loudest, synth::SongWriter::Assemble(plans[i]).Loudest()) << "the stored loudest sample";
    synth::SongStream stream = synth::SongWriter::Stream(plans[i]);
    const std::vector<int16_t>& whole = written[i].samples;
    ASSERT_EQ(stream.Frames(), written[i].Frames());
    std::vector<int16_t> part;
    std::size_t at = 0;  // frames read, not taken round
    // The sizes are used in turn, from a single frame up to more than two seconds, so reads begin
    // and end at ever different places in the song.
    const std::size_t reads[] = {1, 1023, 65535, 99991, 4097};
    // Going 200000 frames past the end makes the reads cross the wrap and carry on well into the
    // second round.
    for (std::size_t turn = 0; at < stream.Frames() + 200000; ++turn) {
      const std::size_t frames = reads[turn % std::size(reads)];
      part.assign(2 * frames, 0);
      stream.Read(part.data(), frames);
      for (std::size_t k = 0; k < frames; ++k) {
        const std::size_t n = (at + k) % stream.Frames();
        if (part[2 * k] != whole[2 * n] || part[2 * k + 1] != whole[2 * n + 1]) {
          // FAIL returns from the test, so one early difference does not produce a message for
          // every later frame.
          FAIL() << "frame " << n << " differs on read from " << at;
        }
      }
      at += frames;
      // `at` keeps growing while the stream's position wraps: having read exactly to the end, it
      // reports 0, not the length.
      EXPECT_EQ(stream.Position(), at % stream.Frames());
    }
    // Seeking into the middle of a stretch, and to the song's last frame, plays on from there.
    for (const std::size_t from : {stream.Frames() / 3 + 17, stream.Frames() - 1}) {
      // Three frames are enough to show the place is right. From the last frame they are that
      // frame followed by frames 0 and 1, so the wrap straight after a seek is covered too.
      stream.Seek(from);
      part.assign(2 * 3, 0);
      stream.Read(part.data(), 3);
      for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t n = (from + k) % stream.Frames();
        EXPECT_EQ(part[2 * k], whole[2 * n]) << "from " << from;
        EXPECT_EQ(part[2 * k + 1], whole[2 * n + 1]) << "from " << from;
      }
    }
  }
}

TEST(ClipLibraryTest, FindsEveryEffectAndSongByItsExactName) {
  const ClipLibrary library;
  const std::vector<std::string> names = library.Names();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "each once";
  // 15 effects and 3 songs make 18. With the names unique and each listed one found below, the
  // library holds exactly these.
  EXPECT_EQ(names.size(), std::size(kEffects) + std::size(kSongs));
  for (const std::string& name : names) {
    ASSERT_NE(library.Find(name), nullptr) << name;
    EXPECT_EQ(library.Find(name)->name, name);
  }
  for (const EffectCase& effect : kEffects) EXPECT_NE(library.Find(effect.name), nullptr) << effect.name;
  for (const char* song : kSongs) {
    ASSERT_NE(library.Find(song), nullptr) << song;
    // Looking a song up, and even asking for its length, must not cause it to be written.
    EXPECT_TRUE(library.Find(song)->samples.empty()) << song << " is written only when played";
    EXPECT_GE(library.Find(song)->Seconds(), 60.0f) << song << " knows its length all the same";
  }
  EXPECT_EQ(library.Find("NoSuchClip"), nullptr);
  EXPECT_EQ(library.Find("hit0"), nullptr) << "names are exact";
}

TEST(ClipDataTest, SecondsAndFramesCountPerChannel) {
  ClipData clip;
  clip.channels = 2;
  // 44100 samples on two channels are 22050 frames, which last half a second at the default rate.
  clip.samples.assign(44100, 0);
  EXPECT_EQ(clip.Frames(), 22050u);
  EXPECT_FLOAT_EQ(clip.Seconds(), 0.5f);
  // An empty clip has to give 0 s.
  EXPECT_FLOAT_EQ(ClipData{}.Seconds(), 0.0f);
}

// --- The mixing steps -------------------------------------------------------------------

synth::Tone Beep(float seconds) {
  synth::Tone tone;
  // At 44100 frames a second this is exactly 100 frames a cycle, which makes the crossings easy to
  // count. The 0.01 s release is 441 frames, and the sustain of 1 holds the level until then.
  tone.frequency = 441.0f;
  tone.seconds = seconds;
  tone.gain = 0.5f;
  tone.envelope = {.attack = 0.001f, .decay = 1.0f, .sustain = 1.0f, .release = 0.01f};
  return tone;
}

TEST(MixTest, ToneHasItsPitchAndLengthAndFadesInAndOut) {
  Mix mix(1);
  mix.Add(0.0, Beep(1.0f));
  const ClipData clip = mix.ToClip("beep", 0.5f);
  EXPECT_EQ(clip.Frames(), synth::NoteFrames(Beep(1.0f).envelope, 1.0f));
  // The release comes after the note's seconds and is not part of them: one second gives 44100 +
  // 441 frames.
  EXPECT_EQ(clip.Frames(), 44100u + 441u);
  int rises = 0;  // upward zero crossings in the first second: one a cycle
  // Each crossing adds 1 through the bool. The count may be one off, depending on how the wave
  // falls at the ends of the range.
  for (std::size_t i = 1; i < 44100; ++i) rises += clip.samples[i - 1] < 0 && clip.samples[i] >= 0;
  EXPECT_NEAR(rises, 441, 1);
  EXPECT_EQ(clip.samples.front(), 0);
  // Half of 32767 is 16383.5, which comes out as 16384.
  EXPECT_EQ(PeakOf(clip.samples), 16384) << "normalised to half scale";
}

TEST(MixTest, LoopingMixFoldsWhatRunsPastItsEndToItsStart) {
  Mix loop = Mix::Looping(1, 44100);
  // It starts at frame 39690 and with its release lasts 0.51 s, so it ends 0.41 s into the next
  // round, near frame 18081. The stretch from 22050 to 30000 is therefore out of its reach.
  loop.Add(0.9, Beep(0.5f));  // 0.4 s past the end
  const ClipData clip = loop.ToClip("loop", 1.0f);
  EXPECT_EQ(clip.Frames(), 44100u);
  EXPECT_GT(PeakOf(clip.samples, 0, 4410), 10000) << "the tail is at the start";
  EXPECT_EQ(PeakOf(clip.samples, 22050, 30000), 0) << "and nowhere else";
}

// A short blip at the start of a mix `frames` long (ends well before 700 frames).
Mix Blip(int channels, std::size_t frames, double at = 0.0) {
  Mix mix = Mix(channels);
  // Fixes the length in advance, so the mix keeps its silent remainder and matches the length of a
  // mix it is echoed into.
  mix.Reset(frames);
  // 0.005 s and the 0.01 s release come to about 661 frames, which is where the 700 used by the
  // echo tests comes from.
  synth::Tone blip = Beep(0.005f);
  mix.Add(at, blip);
  return mix;
}

TEST(MixTest, TiledPartFollowsItsLevelsWithRamps) {
  constexpr std::size_t kSpan = 4410;
  Mix tile = Mix::Looping(1, kSpan);
  // 0.09 s and the 0.01 s release are exactly the 4410 frames of the tile, so nothing folds back
  // to its start.
  tile.Add(0.0, Beep(0.09f));  // fills the tile to its last frame
  Mix song = Mix::Looping(1, 4 * kSpan);
  // Each level holds for one span of 4410 frames, and the first 441 frames of a span ramp from the
  // level before. The levels go round with the loop, so the first span ramps from the last level,
  // 0.5, down to 0.
  song.AddTiled(tile, {0.0f, 1.0f, 1.0f, 0.5f}, kSpan, 441);
  const ClipData clip = song.ToClip("tiled", 1.0f);
  const int full = PeakOf(clip.samples, 2 * kSpan, 3 * kSpan);
  EXPECT_EQ(full, 32767);
  EXPECT_GT(PeakOf(clip.samples, 0, 441), 0) << "the last level ramps down at the start: no seam";
  EXPECT_EQ(PeakOf(clip.samples, 441, kSpan), 0);
  // 200 frames into a ramp of 441 the level has reached about 0.45, which is still under half.
  EXPECT_LT(PeakOf(clip.samples, kSpan, kSpan + 200), full / 2) << "ramping up";
  EXPECT_EQ(PeakOf(clip.samples, kSpan + 441, 2 * kSpan), full);
  EXPECT_NEAR(PeakOf(clip.samples, 3 * kSpan + 441, 4 * kSpan), full / 2, 2);
}

TEST(MixTest, TilesAndLevelsThatDoNotFitAreRefused) {
  Mix song = Mix::Looping(1, 400);
  // 300 frames do not divide the 400 of the song, so the tile could not meet itself at the loop's
  // end.
  EXPECT_THROW(song.AddTiled(Mix::Looping(1, 300), {1.0f}, 400, 0), std::invalid_argument) << "not a whole number";
  // One level of 200 frames covers only half of the 400; the tile itself fits here, so the levels
  // alone are to blame.
  EXPECT_THROW(song.AddTiled(Mix::Looping(1, 100), {1.0f}, 200, 0), std::invalid_argument) << "levels too short";
  EXPECT_THROW(song.AddTiled(Mix::Looping(2, 100), {1.0f}, 400, 0), std::invalid_argument) << "channels differ";
  EXPECT_THROW(song.AddEcho(song, 10, 0.5f, 0.5f), std::invalid_argument) << "into itself";
  EXPECT_THROW(song.AddEcho(Mix::Looping(1, 300), 10, 0.5f, 0.5f), std::invalid_argument) << "lengths differ";
  EXPECT_THROW(Mix(1).AddMix(Mix(2), 0, 1.0f), std::invalid_argument) << "stereo into mono";
  EXPECT_THROW(Mix::Looping(1, 0), std::invalid_argument);
  EXPECT_THROW(Mix(3), std::invalid_argument);
}

TEST(MixTest, EchoRepeatsSofterEachDelayAlternatingSides) {
  // Longer than the blip's 700 frames, so repeats never overlap and each can be measured by
  // itself.
  constexpr std::size_t kDelay = 4410;
  const Mix dry = Blip(1, 4 * kDelay);
  Mix wet(2);
  wet.Reset(4 * kDelay);
  wet.AddEcho(dry, kDelay, 0.5f, 0.5f);
  const ClipData clip = wet.ToClip("echo", 1.0f);
  // The loudest sample on one side within the 700 frames where the given repeat falls; repeat 0 is
  // where the dry sound was.
  const auto peak = [&](std::size_t repeat, std::size_t side) {
    int best = 0;
    for (std::size_t f = repeat * kDelay; f < repeat * kDelay + 700; ++f) {
      best = std::max(best, std::abs(int{clip.samples[2 * f + side]}));
    }
    return best;
  };
  EXPECT_EQ(peak(0, 0) + peak(0, 1), 0) << "the echo alone: nothing at the start";
  // The first repeat is the loudest thing in the mix and so is normalised to full scale. Each
  // later one is half the one before and on the other side: left 32767, right about 16383, left
  // about 8192.
  EXPECT_EQ(peak(1, 0), 32767);
  EXPECT_EQ(peak(1, 1), 0);
  EXPECT_NEAR(peak(2, 1), 32767 / 2, 2);
  EXPECT_EQ(peak(2, 0), 0);
  EXPECT_NEAR(peak(3, 0), 32767 / 4, 2);
}

TEST(MixTest, EchoOfALoopsEndSoundsAtItsStart) {
  Mix dry = Mix::Looping(1, 10000);
  // Placed at frame 9000 of 10000. Repeats every 2000 frames land at 11000, 13000 and so on, which
  // wrap to 1000, 3000, 5000, 7000 and back to 9000.
  dry.Add(9000.0 / 44100.0, Beep(0.005f));
  Mix wet = Mix::Looping(1, 10000);
  wet.AddEcho(dry, 2000, 0.3f, 0.5f);
  const ClipData clip = wet.ToClip("wrapped echo", 1.0f);
  EXPECT_EQ(PeakOf(clip.samples, 1000, 1700), 32767) << "the first repeat, wrapped round";
  EXPECT_NEAR(PeakOf(clip.samples, 3000, 3700), 32767 * 0.3, 2) << "the second";
  // Four steps of 0.3 after the first repeat leave 0.0081 of full scale, about 265.
  EXPECT_NEAR(PeakOf(clip.samples, 9000, 9700), 32767 * 0.3 * 0.3 * 0.3 * 0.3, 2) << "the fifth, back where it began";
  EXPECT_EQ(PeakOf(clip.samples, 8000, 8900), 0) << "the echo alone, nothing between repeats";
}

TEST(MixTest, MonoAddedToStereoIsPanned) {
  const Mix blip = Blip(1, 1000);
  Mix left(2);
  // The last argument is the pan; -1 is fully left, so the right side must stay at exactly 0.
  left.AddMix(blip, 0, 1.0f, -1.0f);
  const ClipData clip = left.ToClip("left", 1.0f);
  int rightPeak = 0;
  for (std::size_t f = 0; f < clip.Frames(); ++f)
    rightPeak = std::max(rightPeak, std::abs(int{clip.samples[2 * f + 1]}));
  EXPECT_EQ(rightPeak, 0);
  EXPECT_EQ(PeakOf(clip.samples), 32767);
}

// The same notes into a Mix or a part: one starting near the loop's end runs on round to its
// start, one starts past the end and folds into it.
template <typename Target>
void AddLoopNotes(Target& target) {
  // A template because Mix and PartNotes are filled through the same `Add` calls. In a loop of 0.1
  // s, the note at 0.08 s has 882 frames left for its 2205 and wraps, while the one at 0.12 s
  // starts at frame 5292 and folds to 882.
  synth::Tone low;
  low.frequency = 220.0f;
  low.seconds = 0.05f;
  low.pan = -0.5f;
  synth::Tone wrapping = low;
  wrapping.frequency = 660.0f;
  wrapping.pan = 0.7f;
  synth::Noise hiss;
  hiss.seconds = 0.03f;
  target.Add(0.0, low);
  target.Add(0.08, wrapping);
  target.Add(0.03, hiss);
  target.Add(0.12, low);
}

TEST(PartNotesTest, AnyStretchOfALoopRendersExactlyWhatALoopingMixHoldsThere) {
  constexpr std::size_t kLoop = 4410;  // 0.1 s
  Mix mix = Mix::Looping(2, kLoop);
  synth::PartNotes part(2, kLoop);
  AddLoopNotes(mix);
  AddLoopNotes(part);
  std::vector<float> left(kLoop);
  std::vector<float> right(kLoop);
  part.Render(0, kLoop, left.data(), right.data());
  const ClipData clip = mix.ToClip("loop", 1.0f);
  float loudest = 0.0f;
  // ToClip normalises by the loudest sample, whereas Render returns raw values. The same scale has
  // to be worked out here, over both sides together, before the two can be compared.
  for (std::size_t n = 0; n < kLoop; ++n) loudest = std::max({loudest, std::abs(left[n]), std::abs(right[n])});
  const float scale = synth::PcmScale(loudest, 1.0f);
  for (std::size_t n = 0; n < kLoop; ++n) {
    ASSERT_EQ(synth::ToPcm(left[n], scale), clip.samples[2 * n]) << "left, frame " << n;
    ASSERT_EQ(synth::ToPcm(right[n], scale), clip.samples[2 * n + 1]) << "right, frame " << n;
  }

  struct Stretch {
    std::ptrdiff_t first;
    std::size_t count;
  };
  // In turn: a start before frame 0, a run over the loop's end, a start two rounds on (8837 is
  // frame 17), and a single frame from the middle.
  for (const Stretch stretch :
       {Stretch{-300, 500}, Stretch{4000, 1000}, Stretch{2 * 4410 + 17, 200}, Stretch{100, 1}}) {
    SCOPED_TRACE(stretch.first);
    std::vector<float> someLeft(stretch.count);
    std::vector<float> someRight(stretch.count);
    part.Render(stretch.first, stretch.count, someLeft.data(), someRight.data());
    for (std::size_t j = 0; j < stretch.count; ++j) {
      // In C++ the remainder of a negative number is negative, so the loop length is added and the
      // remainder taken again: -300 becomes 4110. The sum must stay signed until then.
      const auto n = static_cast<std::size_t>(((stretch.first + static_cast<std::ptrdiff_t>(j)) % 4410 + 4410) % 4410);
      // Exact equality of floats is intended: where a stretch begins must not change even the
      // rounding of a frame.
      ASSERT_EQ(someLeft[j], left[n]) << j;
      ASSERT_EQ(someRight[j], right[n]) << j;
    }
  }
}

TEST(PartNotesTest, APlainPartIsSilentBeforeItsStartAndAfterItsLastNote) {
  synth::Tone tone;
  tone.seconds = 0.05f;
  tone.envelope.release = 0.01f;
  // A length of 0 makes a plain part that does not loop; its length comes from the notes added.
  synth::PartNotes part(1, 0);
  part.Add(0.0, tone);
  ASSERT_EQ(part.Frames(), synth::NoteFrames(tone.envelope, tone.seconds));
  std::vector<float> whole(part.Frames());
  // A mono part has no right side to fill, so the second buffer is null.
  part.Render(0, whole.size(), whole.data(), nullptr);
  EXPECT_GT(*std::max_element(whole.begin(), whole.end()), 0.1f);
  std::vector<float> early(300);
  part.Render(-100, early.size(), early.data(), nullptr);
  // Frame -100 is index 0, so the first 100 values lie before the part and the note's first frame
  // is at index 100.
  for (std::size_t j = 0; j < early.size(); ++j) ASSERT_EQ(early[j], j < 100 ? 0.0f : whole[j - 100]) << j;
  std::vector<float> late(100);
  const auto end = static_cast<std::ptrdiff_t>(part.Frames());
  // Half of this stretch lies past the end, where the buffer must hold zeros and not a wrapped
  // start.
  part.Render(end - 50, late.size(), late.data(), nullptr);
  for (std::size_t j = 0; j < late.size(); ++j) ASSERT_EQ(late[j], j < 50 ? whole[whole.size() - 50 + j] : 0.0f) << j;
}

TEST(SongWriterTest, RefusesAFormThatIsNotWholeProgressions) {
  synth::SongPlan plan;
  plan.name = "Broken";
  plan.progression.assign(8, synth::Chord{});
  plan.form.assign(3, synth::Section{});  // 12 bars of an 8-bar progression
  synth::SongWriter writer;
  EXPECT_THROW(writer.Write(plan), std::invalid_argument);
  // Two sections of four bars now fit the 8-bar progression, so the refusal below can come only
  // from the chord.
  plan.form.assign(2, synth::Section{});
  plan.progression[3].intervals = {0};
  EXPECT_THROW(writer.Write(plan), std::invalid_argument) << "a chord without a third";
}

TEST(VoiceClockTest, AVoicePlaysForItsLengthOfRealTime) {
  struct Case {
    double seconds;
    bool loop;
    int framesPlaying;  // of 1/60 s; -1: still playing after 600
  };
  const Case cases[] = {{1.0, false, 60}, {0.5, false, 30}, {0.01, false, 1}, {0.0, false, 0}, {0.5, true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << (c.loop ? " looping" : ""));
    VoiceClock clock;
    const int voice = clock.Create();
    clock.Start(voice, c.seconds, c.loop);
    int frames = 0;
    // Playing is tested before each step, so a voice of 0 s counts no frames, and one of 0.01 s
    // counts one because a step is 0.0167 s. The limit of 600 frames, ten seconds, ends the wait
    // for a looping voice.
    while (clock.IsPlaying(voice) && frames < 600) {
      clock.Advance(1.0f / 60.0f);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesPlaying < 0 ? 600 : c.framesPlaying);
  }
}

TEST(VoiceClockTest, StopAndUnknownVoices) {
  VoiceClock clock;
  // Voices are numbered from 0 in the order they are created, and that number is the handle for
  // the calls below.
  EXPECT_EQ(clock.Create(), 0);
  EXPECT_EQ(clock.Create(), 1);
  clock.Start(0, 5.0, false);
  clock.Start(1, 5.0, true);
  clock.Stop(1);
  EXPECT_TRUE(clock.IsPlaying(0));
  EXPECT_FALSE(clock.IsPlaying(1));
  // Only voices 0 and 1 exist, so 2 is the first number past the end; it must throw, not create a
  // voice.
  EXPECT_THROW(clock.Start(2, 1.0, false), std::out_of_range);
  EXPECT_THROW((void)clock.IsPlaying(-1), std::out_of_range);
}

}  // namespace
}  // namespace pd::engine
