// The audio devices: the headless one that records what is played and keeps time, and the
// SDL2_mixer one, on SDL's dummy driver or muted when no driver opens.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backends/headless/audio/RecordingAudioDevice.h"
#include "backends/sdl/audio/MixerAudioDevice.h"

namespace pd {
namespace {

// Puts the two audio devices through the same calls the game makes: create a voice, play a clip on
// it, update once a frame and ask whether it still sounds. ToneClip builds clips whose samples are
// ready, and OnDemand wraps one so that its samples come from a callback that counts its runs. The
// recording device is checked by counted frames and drained records. The mixer tests choose SDL's
// driver before they build the device, and use atomics, promises and a mutex where its background
// writing meets the test.
constexpr float kFrame = 1.0f / 60.0f;

// A clip of a quiet 440 Hz tone, `seconds` long.
engine::ClipData ToneClip(const std::string& name, float seconds, int channels = 1) {
  engine::ClipData clip;
  clip.name = name;
  clip.channels = channels;
  // Rounded, since 0.1f is not exactly a tenth: 0.1 s gives 4410 frames and 0.5 s gives 22050.
  const auto frames = static_cast<std::size_t>(std::lround(seconds * 44100.0f));
  for (std::size_t f = 0; f < frames; ++f) {
    const auto value = static_cast<int16_t>(3000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * f / 44100.0));
    // Samples are interleaved, so a stereo frame is the same value twice and 0.5 s of stereo holds
    // 44100 samples.
    for (int c = 0; c < channels; ++c) clip.samples.push_back(value);
  }
  return clip;
}

// Where and how often a clip written on demand was written.
struct Writes {
  // Atomic because a device may write the clip on another thread while the test reads these.
  std::atomic<int> count{0};
  std::atomic<bool> onTheCallingThread{false};
};

// `written` as a clip written on demand, as the songs are: `beforeWriting` runs first.
engine::ClipData OnDemand(
    engine::ClipData written, Writes& writes, std::function<void()> beforeWriting = [] {}) {
  engine::ClipData clip;
  clip.name = written.name;
  clip.channels = written.channels;
  // Read while `written` still holds its samples; the next line moves them out. This is how a
  // device can know the clip's length before anything is written.
  clip.pendingFrames = written.Frames();
  // Shared, so that copies of the clip and repeated calls hand out one buffer.
  auto samples = std::make_shared<const std::vector<int16_t>>(std::move(written.samples));
  // `caller` is fixed here, on the thread that builds the clip, and not when the callback runs.
  // `writes` is held by reference and must outlive each use of the clip.
  clip.write = [samples, &writes, beforeWriting, caller = std::this_thread::get_id()] {
    beforeWriting();
    // Counted after beforeWriting, so a writing that is held up there does not show in the count
    // yet.
    ++writes.count;
    if (std::this_thread::get_id() == caller) writes.onTheCallingThread = true;
    return samples;
  };
  return clip;
}

// Frames of 1/60 s until the voice stops, at most `limit`.
int FramesUntilSilent(engine::AudioDevice& device, int voice, int limit = 600) {
  int frames = 0;
  // Asks before it updates, so a silent voice gives 0. A result equal to `limit` means the loop
  // was cut short, which is how the looping tests use it.
  while (device.IsPlaying(voice) && frames < limit) {
    device.Update(kFrame);
    ++frames;
  }
  return frames;
}

// --- Recording device ---------------------------------------------------------------------

TEST(RecordingAudioDeviceTest, PlaysForTheClipsLengthOfRealTime) {
  headless::RecordingAudioDevice device;
  const int voice = device.CreateVoice();
  EXPECT_FALSE(device.IsPlaying(voice));
  device.Play(voice, ToneClip("Half", 0.5f), 0.8f, false);
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_EQ(FramesUntilSilent(device, voice), 30);
  device.Play(voice, ToneClip("Empty", 0.0f), 1.0f, false);
  EXPECT_FALSE(device.IsPlaying(voice)) << "an empty clip is over as it starts";
}

TEST(RecordingAudioDeviceTest, PlaysAClipWrittenOnDemandForItsLengthWithoutWritingIt) {
  headless::RecordingAudioDevice device;
  const int voice = device.CreateVoice();
  Writes writes;
  const engine::ClipData song = OnDemand(ToneClip("Song0", 0.5f, 2), writes);
  device.Prepare(song);
  device.Play(voice, song, 1.0f, false);
  // 22050 pending frames at 44100 a second are 0.5 s, or 30 updates, worked out without a single
  // sample.
  EXPECT_EQ(FramesUntilSilent(device, voice), 30);
  EXPECT_EQ(writes.count, 0) << "headless, a song is never written";
  EXPECT_EQ(device.DrainPlays().front().clip, "Song0");
}

TEST(RecordingAudioDeviceTest, ANewClipCutsTheOldOneOffAndVoicesAreIndependent) {
  headless::RecordingAudioDevice device;
  const int effects = device.CreateVoice();
  const int music = device.CreateVoice();
  device.Play(music, ToneClip("Song", 2.0f, 2), 1.0f, false);
  device.Play(effects, ToneClip("Long", 3.0f), 1.0f, false);
  device.Update(kFrame);
  // Replaces a clip with almost three seconds left; neither its remaining time nor the frame
  // already played may count for the new one.
  device.Play(effects, ToneClip("Short", 0.1f), 1.0f, false);
  EXPECT_EQ(FramesUntilSilent(device, effects), 6) << "the short clip's length, from its own start";
  EXPECT_TRUE(device.IsPlaying(music));
  // The song's 120 frames less the one update above and the six spent on the short clip: 113
  // remain.
  EXPECT_EQ(FramesUntilSilent(device, music), 2 * 60 - 7);
}

TEST(RecordingAudioDeviceTest, LoopsUntilStoppedAndStopSilencesAtOnce) {
  headless::RecordingAudioDevice device;
  const int voice = device.CreateVoice();
  device.Play(voice, ToneClip("Loop", 0.1f), 1.0f, true);
  // Without the loop the clip would end after 6 frames; reaching the limit of 300 shows it starts
  // over.
  EXPECT_EQ(FramesUntilSilent(device, voice, 300), 300);
  device.Stop(voice);
  EXPECT_FALSE(device.IsPlaying(voice));
  device.Stop(voice);  // already silent: nothing happens
  device.Play(voice, ToneClip("Once", 1.0f), 1.0f, false);
  device.Stop(voice);
  EXPECT_FALSE(device.IsPlaying(voice));
}

TEST(RecordingAudioDeviceTest, RecordsEveryPlayOnceWithItsClampedVolume) {
  headless::RecordingAudioDevice device;
  const int a = device.CreateVoice();
  const int b = device.CreateVoice();
  const engine::ClipData hit = ToneClip("Hit0", 0.2f);
  device.Play(a, hit, 0.5f, false);
  // Above the range of 0 to 1, so recorded as 1; the -1 in the next play is recorded as 0.
  device.Play(b, hit, 1.7f, true);
  device.Play(a, ToneClip("Miss", 0.2f), -1.0f, false);
  const std::vector<headless::PlayRecord> plays = device.DrainPlays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].voice, a);
  EXPECT_EQ(plays[0].clip, "Hit0");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
  EXPECT_FALSE(plays[0].loop);
  EXPECT_EQ(plays[1].voice, b);
  EXPECT_FLOAT_EQ(plays[1].volume, 1.0f);
  EXPECT_TRUE(plays[1].loop);
  EXPECT_EQ(plays[2].clip, "Miss");
  EXPECT_FLOAT_EQ(plays[2].volume, 0.0f);
  EXPECT_TRUE(device.DrainPlays().empty()) << "drained";

  device.SetVolume(b, 0.25f);
  EXPECT_FLOAT_EQ(device.Volume(b), 0.25f);
  // Voice a keeps the clamped volume of its last play, not the 0.5 of its first, and is untouched
  // by the change to b.
  EXPECT_FLOAT_EQ(device.Volume(a), 0.0f);
  EXPECT_TRUE(device.DrainPlays().empty()) << "a volume change is not a play";
}

TEST(RecordingAudioDeviceTest, UnknownVoicesAreAProgrammerError) {
  headless::RecordingAudioDevice device;
  const engine::ClipData clip = ToneClip("Hit0", 0.1f);
  // No voice exists yet, so even 0 is unknown.
  EXPECT_THROW(device.Play(0, clip, 1.0f, false), std::out_of_range);
  device.CreateVoice();
  // With one voice made, 0 is valid and 1 is the first index past the end.
  EXPECT_THROW(device.SetVolume(1, 1.0f), std::out_of_range);
  EXPECT_THROW(device.Stop(-1), std::out_of_range);
  EXPECT_THROW((void)device.IsPlaying(5), std::out_of_range);
  // The refused Play must throw before it records anything.
  EXPECT_TRUE(device.DrainPlays().empty());
}

// --- Mixer device ---------------------------------------------------------------------------

// Sets SDL_AUDIODRIVER for one test and puts back what was there.
class AudioDriverScope {
 public:
  explicit AudioDriverScope(const char* driver) {
    // Copied into a string at once, because the pointer from getenv may not survive the setenv
    // below.
    if (const char* was = std::getenv("SDL_AUDIODRIVER")) previous_ = was;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriverScope() {
    if (previous_) {
      setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
    } else {
      // A variable that was not set is removed again, not left empty; the optional keeps the two
      // cases apart.
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  // A copy would put the old value back a second time, perhaps in the middle of another scope.
  AudioDriverScope(const AudioDriverScope&) = delete;
  AudioDriverScope& operator=(const AudioDriverScope&) = delete;

 private:
  std::optional<std::string> previous_;
};

TEST(MixerAudioDeviceTest, PlaysOnTheDummyDriverAcrossMoreVoicesThanTheMixersDefault) {
  const AudioDriverScope driver("dummy");
  sdl::MixerAudioDevice device;
  EXPECT_FALSE(device.IsMuted()) << "SDL's dummy driver opens";
  std::vector<int> voices;
  // SDL_mixer starts with 8 channels, so the voices from index 8 on work only if the device asks
  // for more.
  for (int i = 0; i < 12; ++i) voices.push_back(device.CreateVoice());
  EXPECT_EQ(voices.back(), 11);

  const engine::ClipData effect = ToneClip("Effect", 2.0f);  // mono: converted to the device
  const engine::ClipData song = ToneClip("Song", 2.0f, 2);
  // The clips last two seconds, far longer than the checks below take, so none should run out by
  // itself.
  device.Play(voices[0], effect, 0.5f, false);
  device.Play(voices[11], song, 1.0f, true);
  device.Play(voices[5], effect, 1.0f, false);  // the same clip on a second voice
  device.Update(kFrame);
  EXPECT_TRUE(device.IsPlaying(voices[0]));
  EXPECT_TRUE(device.IsPlaying(voices[5]));
  EXPECT_TRUE(device.IsPlaying(voices[11]));
  EXPECT_FALSE(device.IsPlaying(voices[1]));

  device.SetVolume(voices[11], 0.3f);
  device.Play(voices[0], song, 1.0f, false);  // cuts the effect off
  EXPECT_TRUE(device.IsPlaying(voices[0]));
  device.Stop(voices[0]);
  device.Stop(voices[11]);
  EXPECT_FALSE(device.IsPlaying(voices[0]));
  EXPECT_FALSE(device.IsPlaying(voices[11]));
  device.Play(voices[1], ToneClip("Empty", 0.0f), 1.0f, false);
  EXPECT_FALSE(device.IsPlaying(voices[1]));
  // Twelve voices have indices 0 to 11; the mixer device must refuse 12 as the recording one does.
  EXPECT_THROW(device.Play(12, effect, 1.0f, false), std::out_of_range);
}

TEST(MixerAudioDeviceTest, WritesSongsInTheBackgroundSoThatPlaysNeitherWaitNorLeaveAGap) {
  const AudioDriverScope driver("dummy");
  Writes writes;
  std::promise<void> release;
  // Shared, because the callback is stored in a std::function, which needs a copyable capture, and
  // a plain future cannot be copied.
  std::shared_future<void> released = release.get_future().share();
  // The first song's writing is held up until the test lets it go; a Play that waited for it
  // would fail here after five seconds instead of hanging.
  const engine::ClipData first =
      OnDemand(ToneClip("Song0", 2.0f, 2), writes, [released] { released.wait_for(std::chrono::seconds(5)); });
  const engine::ClipData next = OnDemand(ToneClip("Song1", 2.0f, 2), writes);
  // Declared after `writes` and the promise, so it is destroyed before the things its background
  // writing refers to.
  sdl::MixerAudioDevice device;
  ASSERT_FALSE(device.IsMuted());
  const int music = device.CreateVoice();
  device.Prepare(first);
  device.Prepare(next);

  const auto before = std::chrono::steady_clock::now();
  device.Play(music, first, 1.0f, false);
  device.Update(kFrame);
  // One second lies well below the five that the callback holds out, so a Play that waited cannot
  // pass by chance.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1)) << "Play waited for the writing";
  EXPECT_TRUE(device.IsPlaying(music)) << "playing from the Play on, even while it is being written";
  release.set_value();

  // The next song, already written when the first has played, starts on the frame it is asked for.
  for (int frame = 0; frame < 50 && writes.count < 2; ++frame)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // By now the loop above has given the second writing up to 50 x 20 ms, one second, to finish.
  device.Stop(music);
  device.Play(music, next, 1.0f, false);
  EXPECT_TRUE(device.IsPlaying(music));
  device.Play(device.CreateVoice(), next, 1.0f, false);  // a second voice shares the conversion
  EXPECT_EQ(writes.count, 2) << "each song written once";
  EXPECT_FALSE(writes.onTheCallingThread) << "songs are written off the frame's thread";
}

TEST(MixerAudioDeviceTest, WritesTheSongAPlayWaitsForBeforeTheOthers) {
  const AudioDriverScope driver("dummy");
  Writes writes;
  // The callbacks may run on the device's thread, so `order` is touched only under this lock.
  std::mutex mutex;
  std::vector<std::string> order;
  const auto song = [&](const std::string& name) {
    // `name` is captured by copy, as the parameter is gone by the time the clip is written.
    return OnDemand(ToneClip(name, 0.5f, 2), writes, [&, name] {
      const std::lock_guard lock(mutex);
      order.push_back(name);
    });
  };
  const engine::ClipData songs[] = {song("Song0"), song("Song1"), song("Song2")};
  sdl::MixerAudioDevice device;
  ASSERT_FALSE(device.IsMuted());
  const int music = device.CreateVoice();
  for (const engine::ClipData& clip : songs) device.Prepare(clip);  // as the audio system does at start-up
  device.Play(music, songs[2], 1.0f, true);                         // the menu's music, in the first frame
  device.Update(kFrame);
  // Waits at most 250 x 20 ms, five seconds. A name is noted before its write is counted, so a
  // count of 3 means that the list is complete.
  for (int wait = 0; wait < 250 && writes.count < 3; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Made after the device and so released before the device closes; a writer wanting the lock can
  // then still finish.
  const std::lock_guard lock(mutex);
  // Song2 was prepared last but is played, so it goes first; the others keep the order they were
  // prepared in.
  EXPECT_EQ(order, (std::vector<std::string>{"Song2", "Song0", "Song1"}));
}

// A song change on the sound card does not wait for the stretch the old song's writer is amid;
// the card's close does, so that no writer outlives it.
TEST(MixerAudioDeviceTest, ASongChangeLeavesTheOldWriterToFinishAndTheCloseWaitsForIt) {
  const AudioDriverScope driver("dummy");
  std::promise<void> entered;
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> changed{false};
  std::atomic<bool> changedWhileWriting{false};
  // Weak, so that watching the song does not itself keep it alive.
  std::weak_ptr<int> songAlive;  // the first reader's song, once opened
  engine::ClipData first;
  first.name = "Song0";
  first.channels = 2;
  first.pendingFrames = 44100;
  first.write = [] { return std::make_shared<const std::vector<int16_t>>(); };  // streamed, never written whole
  // The read count is shared by copies of this function, so `entered` is set once; setting a
  // promise twice throws.
  first.openStream = [&, reads = std::make_shared<int>(0)] {
    auto song = std::make_shared<int>(0);
    // Once this function returns, only the reader holds the song, so songAlive expires when the
    // reader's last copy is destroyed.
    songAlive = song;
    return engine::ClipData::StreamReader([&, song, reads, released](int16_t* out, std::size_t frames) {
      if (++*reads == 1) entered.set_value();
      // Holds the first read until the release. Later reads pass at once, and the ten seconds keep
      // a failure from hanging.
      released.wait_for(std::chrono::seconds(10));
      // True if the change was made while this read was held; a Play that waited for the read
      // would leave it false.
      changedWhileWriting = changed.load();
      // `frames` counts stereo frames, so twice as many samples must be filled.
      std::fill(out, out + 2 * frames, int16_t{5});
    });
  };
  // Takes over the channels, length and unused write callback; just the name and the stream
  // differ.
  engine::ClipData next = first;
  next.name = "Song1";
  next.openStream = [] {
    return engine::ClipData::StreamReader(
        [](int16_t* out, std::size_t frames) { std::fill(out, out + 2 * frames, int16_t{9}); });
  };
  // Outside the block, so that it can be joined after the device has closed.
  std::thread releaser;
  {
    sdl::MixerAudioDevice device;
    ASSERT_FALSE(device.IsMuted());
    const int music = device.CreateVoice();
    device.Play(music, first, 1.0f, true);
    // Makes sure that the writer is inside its first read, or the change might come before there
    // was anything to wait for.
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    device.Play(music, next, 1.0f, true);
    changed = true;
    EXPECT_TRUE(device.IsPlaying(music));
    // The release must come from another thread, since this one goes on into the device's
    // destructor and is meant to block there.
    releaser = std::thread([&release] {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      release.set_value();
    });
  }  // the close, while the first song's writer is still held
  EXPECT_TRUE(songAlive.expired()) << "the first song's writer outlived the sound card's close";
  // Joined before the promise it sets goes out of scope.
  releaser.join();
  EXPECT_TRUE(changedWhileWriting) << "the song change waited for the old song's stretch";
}

TEST(MixerAudioDeviceTest, WithoutAnAudioDeviceGoesOnMutedKeepingTime) {
  // No SDL driver has this name, so opening the sound card fails wherever the test runs.
  const AudioDriverScope driver("no-such-driver");
  sdl::MixerAudioDevice device;
  ASSERT_TRUE(device.IsMuted());
  const int voice = device.CreateVoice();
  device.Play(voice, ToneClip("Half", 0.5f), 1.0f, false);
  device.SetVolume(voice, 0.2f);
  // Muted, the time comes from Update as in the recording device: 0.5 s is 30 updates, however
  // fast the loop runs.
  EXPECT_EQ(FramesUntilSilent(device, voice), 30);
  device.Play(voice, ToneClip("Loop", 0.1f), 1.0f, true);
  EXPECT_EQ(FramesUntilSilent(device, voice, 100), 100);
  device.Stop(voice);
  EXPECT_FALSE(device.IsPlaying(voice));
}

TEST(MixerAudioDeviceTest, OpensAgainAfterAMutedOne) {
  {
    // The inner block destroys the muted device and puts the variable back before the second
    // device is built, so a failed opening must leave nothing behind that blocks a new one.
    const AudioDriverScope driver("no-such-driver");
    const sdl::MixerAudioDevice muted;
    EXPECT_TRUE(muted.IsMuted());
  }
  const AudioDriverScope driver("dummy");
  sdl::MixerAudioDevice device;
  EXPECT_FALSE(device.IsMuted());
  const int voice = device.CreateVoice();
  device.Play(voice, ToneClip("Effect", 2.0f), 1.0f, false);
  EXPECT_TRUE(device.IsPlaying(voice));
}

}  // namespace
}  // namespace pd
