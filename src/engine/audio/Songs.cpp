/*
 * Defines three songs as data and offers them either written in full or as clips that produce
 * their samples later. Both routes start from the same plans. An on-demand clip carries its name,
 * channel count and length at once, plus two closures over one shared source: one returns the
 * whole song's samples, the other a reader that sums the song as it plays. The source's mutex
 * guards what calls share: the weakly held samples and the measured loudness.
 */
#include "engine/audio/Songs.h"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace pd::engine::synth {
namespace {

const std::vector<int> kMajor{0, 4, 7};
const std::vector<int> kMinor{0, 3, 7};
const std::vector<int> kMajor7{0, 4, 7, 11};
const std::vector<int> kMinor7{0, 3, 7, 10};
const std::vector<int> kDominant7{0, 4, 7, 10};

// One song's written samples while anyone holds them. Calls may come from any thread.
class SongOnDemand {
 public:
  explicit SongOnDemand(SongPlan plan) : plan_(std::move(plan)) {}

  std::shared_ptr<const std::vector<int16_t>> Samples() {
    // Held through the whole write, so a second caller waits and then gets the first caller's
    // samples instead of writing the song again.
    const std::lock_guard lock(mutex_);
    if (auto held = held_.lock()) return held;
    SongWriter writer;  // its working buffers go again with it
    auto written = std::make_shared<const std::vector<int16_t>>(writer.Write(plan_).samples);
    // Kept weakly: once the last holder lets go the memory is freed, and the next call writes the
    // song afresh.
    held_ = written;
    return written;
  }

  // A reader of the song from its start, written a stretch at a time; its loudest sample is
  // the plan's, or found once (a pass that keeps no samples) and kept for later plays.
  ClipData::StreamReader Stream() {
    // Needs no lock: the plan is const and each call lays out its own assembly.
    SongAssembly song = SongWriter::Assemble(plan_);
    float loudest = plan_.loudest;
    // A plan with a stored value skips both the measuring pass and the mutex, so its stream never
    // waits for a write in Samples().
    if (loudest <= 0.0f) {
      const std::lock_guard lock(mutex_);
      if (!loudest_) loudest_ = song.Loudest();
      loudest = *loudest_;
    }
    // The assembly is moved away here, so Loudest() has to come first. Copies of the returned
    // reader share this one stream and therefore its position.
    auto stream = std::make_shared<SongStream>(std::move(song), SongWriter::kSongPeak, loudest);
    return [stream](int16_t* out, std::size_t frames) { stream->Read(out, frames); };
  }

 private:
  const SongPlan plan_;
  std::mutex mutex_;
  std::weak_ptr<const std::vector<int16_t>> held_;
  std::optional<float> loudest_;
};

// Eight steady broken-chord eighths over the voiced chord's tones.
std::vector<Hit> Eighths(const std::vector<int>& steps) {
  std::vector<Hit> hits;
  // Eight steps start at beats 0, 0.5 and so on to 3.5 and fill the four-beat bar; a longer list
  // would run past its end.
  float beat = 0.0f;
  for (const int step : steps) {
    hits.push_back({beat, 0.5f, step});
    beat += 0.5f;
  }
  return hits;
}

// F major, 84 beats a minute, 24 bars (about 68.6 s).
SongPlan Song0() {
  SongPlan plan;
  plan.name = "Song0";
  plan.tonic = 65;  // F4
  plan.bpm = 84.0;
  // Eight chords span two sections, so the form must keep an even number of them: six sections are
  // 24 bars, three passes.
  plan.progression = {{0, kMajor},  {9, kMinor7}, {5, kMajor7}, {7, kMajor},
                      {0, kMajor7}, {4, kMinor7}, {5, kMajor},  {7, kDominant7}};
  plan.form = {{.pad = true, .bass = true, .keys = true, .drums = false, .melody = -1},
               {.pad = true, .bass = true, .keys = true, .drums = true, .melody = 0},
               {.pad = true, .bass = true, .keys = true, .drums = true, .melody = 1},
               {.pad = true, .bass = true, .keys = false, .drums = true, .melody = 0},
               {.pad = true, .bass = false, .keys = true, .drums = false, .melody = -1},
               {.pad = true, .bass = true, .keys = true, .drums = true, .melody = 1}};
  // Root, fifth and octave; the lengths 2.5 + 0.5 + 1 fill the bar.
  plan.bassFigure = {{0.0f, 2.5f, 0}, {2.5f, 0.5f, 7}, {3.0f, 1.0f, 12}};
  plan.keysFigure = Eighths({0, 1, 2, 3, 2, 1, 2, 3});
  plan.kicks = {0.0f, 2.5f};
  plan.rims = {1.0f, 3.0f};
  plan.shakerEvery = 0.5f;
  plan.seed = 1103;
  // Stream() takes this value unchecked, so a change to the plan needs a new measurement, or 0 to
  // have it measured on first play.
  plan.loudest = 0x1.83e26ep-1f;  // SongAssembly::Loudest of this plan
  return plan;
}

// E minor, 72 beats a minute, 20 bars (about 66.7 s).
SongPlan Song1() {
  SongPlan plan;
  plan.name = "Song1";
  plan.tonic = 64;  // E4
  plan.minor = true;
  plan.bpm = 72.0;
  // Four chords fill exactly one section, so any number of sections fits; here five make 20 bars.
  plan.progression = {{0, kMinor7}, {8, kMajor7}, {3, kMajor}, {10, kMajor}};
  plan.form = {{.pad = true, .bass = true, .keys = true, .drums = false, .melody = -1},
               {.pad = true, .bass = true, .keys = true, .drums = true, .melody = 0},
               {.pad = true, .bass = true, .keys = true, .drums = true, .melody = 1},
               {.pad = true, .bass = true, .keys = false, .drums = false, .melody = 0},
               {.pad = true, .bass = false, .keys = true, .drums = true, .melody = -1}};
  plan.bassFigure = {{0.0f, 3.0f, 0}, {3.0f, 1.0f, 7}};
  plan.keysFigure = {{0.0f, 1.0f, 0}, {1.0f, 1.0f, 2}, {2.0f, 1.0f, 1}, {3.0f, 1.0f, 3}};
  plan.kicks = {0.0f};
  plan.rims = {2.0f};
  plan.shakerEvery = 0.5f;
  plan.seed = 2207;
  plan.loudest = 0x1.7156b2p-1f;  // SongAssembly::Loudest of this plan
  return plan;
}

// D major, 90 beats a minute, 24 bars (64 s).
SongPlan Song2() {
  SongPlan plan;
  plan.name = "Song2";
  plan.tonic = 62;  // D4
  plan.bpm = 90.0;
  plan.progression = {{0, kMajor7}, {9, kMinor7}, {5, kMajor7}, {7, kMajor},
                      {4, kMinor7}, {9, kMinor7}, {2, kMinor7}, {7, kDominant7}};
  plan.form = {{.pad = true, .bass = true, .keys = false, .drums = true, .melody = -1},
               {.pad = true, .bass = true, .keys = true, .drums = true, .melody = 0},
               {.pad = true, .bass = true, .keys = true, .drums = true, .melody = 1},
               {.pad = true, .bass = false, .keys = true, .drums = false, .melody = 0},
               {.pad = true, .bass = true, .keys = true, .drums = true, .melody = 0},
               {.pad = true, .bass = true, .keys = true, .drums = false, .melody = 1}};
  plan.bassFigure = {{0.0f, 1.5f, 0}, {1.5f, 0.5f, 0}, {2.0f, 1.0f, 7}, {3.0f, 0.5f, 12}, {3.5f, 0.5f, 7}};
  plan.keysFigure = Eighths({0, 2, 1, 2, 3, 2, 1, 2});
  plan.kicks = {0.0f, 2.0f};
  plan.rims = {1.0f, 3.0f};
  // Sixteen ticks a bar, twice as many as the other songs' 0.5 gives.
  plan.shakerEvery = 0.25f;
  plan.seed = 3301;
  plan.loudest = 0x1.d93922p-1f;  // SongAssembly::Loudest of this plan
  return plan;
}

}  // namespace

// The order here sets the order of both lists below, so an index means the same song in each.
std::vector<SongPlan> SongPlans() { return {Song0(), Song1(), Song2()}; }

std::vector<ClipData> BuildSongs() {
  SongWriter writer;
  std::vector<ClipData> songs;
  for (const SongPlan& plan : SongPlans()) songs.push_back(writer.Write(plan));
  return songs;
}

std::vector<ClipData> OnDemandSongs() {
  std::vector<ClipData> songs;
  for (SongPlan& plan : SongPlans()) {
    ClipData song;
    song.name = plan.name;
    song.channels = 2;
    // Frames() throws on a form that isn't a whole number of progressions, so a bad plan fails
    // here and not at first play.
    song.pendingFrames = SongWriter::Frames(plan);
    // Empties the plan, so its name and length are read above.
    auto source = std::make_shared<SongOnDemand>(std::move(plan));
    // Both closures own the source, which lives as long as any copy of the clip and lets those
    // copies share its samples.
    song.write = [source] { return source->Samples(); };
    song.openStream = [source] { return source->Stream(); };
    songs.push_back(std::move(song));
  }
  return songs;
}

}  // namespace pd::engine::synth
