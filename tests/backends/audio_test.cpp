// The audio devices: the headless one that records what is played and keeps time, and the
// SDL2_mixer one, on SDL's dummy driver or muted when no driver opens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "backends/headless/audio/RecordingAudioDevice.h"
#include "backends/sdl/audio/MixerAudioDevice.h"

namespace pd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A clip of a quiet 440 Hz tone, `seconds` long.
engine::ClipData ToneClip(const std::string& name, float seconds, int channels = 1) {
  engine::ClipData clip;
  clip.name = name;
  clip.channels = channels;
  const auto frames = static_cast<std::size_t>(std::lround(seconds * 44100.0f));
  for (std::size_t f = 0; f < frames; ++f) {
    const auto value = static_cast<int16_t>(3000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * f / 44100.0));
    for (int c = 0; c < channels; ++c) clip.samples.push_back(value);
  }
  return clip;
}

// Frames of 1/60 s until the voice stops, at most `limit`.
int FramesUntilSilent(engine::AudioDevice& device, int voice, int limit = 600) {
  int frames = 0;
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

TEST(RecordingAudioDeviceTest, ANewClipCutsTheOldOneOffAndVoicesAreIndependent) {
  headless::RecordingAudioDevice device;
  const int effects = device.CreateVoice();
  const int music = device.CreateVoice();
  device.Play(music, ToneClip("Song", 2.0f, 2), 1.0f, false);
  device.Play(effects, ToneClip("Long", 3.0f), 1.0f, false);
  device.Update(kFrame);
  device.Play(effects, ToneClip("Short", 0.1f), 1.0f, false);
  EXPECT_EQ(FramesUntilSilent(device, effects), 6) << "the short clip's length, from its own start";
  EXPECT_TRUE(device.IsPlaying(music));
  EXPECT_EQ(FramesUntilSilent(device, music), 2 * 60 - 7);
}

TEST(RecordingAudioDeviceTest, LoopsUntilStoppedAndStopSilencesAtOnce) {
  headless::RecordingAudioDevice device;
  const int voice = device.CreateVoice();
  device.Play(voice, ToneClip("Loop", 0.1f), 1.0f, true);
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
  EXPECT_FLOAT_EQ(device.Volume(a), 0.0f);
  EXPECT_TRUE(device.DrainPlays().empty()) << "a volume change is not a play";
}

TEST(RecordingAudioDeviceTest, UnknownVoicesAreAProgrammerError) {
  headless::RecordingAudioDevice device;
  const engine::ClipData clip = ToneClip("Hit0", 0.1f);
  EXPECT_THROW(device.Play(0, clip, 1.0f, false), std::out_of_range);
  device.CreateVoice();
  EXPECT_THROW(device.SetVolume(1, 1.0f), std::out_of_range);
  EXPECT_THROW(device.Stop(-1), std::out_of_range);
  EXPECT_THROW((void)device.IsPlaying(5), std::out_of_range);
  EXPECT_TRUE(device.DrainPlays().empty());
}

// --- Mixer device ---------------------------------------------------------------------------

// Sets SDL_AUDIODRIVER for one test and puts back what was there.
class AudioDriverScope {
 public:
  explicit AudioDriverScope(const char* driver) {
    if (const char* was = std::getenv("SDL_AUDIODRIVER")) previous_ = was;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriverScope() {
    if (previous_) {
      setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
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
  for (int i = 0; i < 12; ++i) voices.push_back(device.CreateVoice());
  EXPECT_EQ(voices.back(), 11);

  const engine::ClipData effect = ToneClip("Effect", 2.0f);  // mono: converted to the device
  const engine::ClipData song = ToneClip("Song", 2.0f, 2);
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
  EXPECT_THROW(device.Play(12, effect, 1.0f, false), std::out_of_range);
}

TEST(MixerAudioDeviceTest, WithoutAnAudioDeviceGoesOnMutedKeepingTime) {
  const AudioDriverScope driver("no-such-driver");
  sdl::MixerAudioDevice device;
  ASSERT_TRUE(device.IsMuted());
  const int voice = device.CreateVoice();
  device.Play(voice, ToneClip("Half", 0.5f), 1.0f, false);
  device.SetVolume(voice, 0.2f);
  EXPECT_EQ(FramesUntilSilent(device, voice), 30);
  device.Play(voice, ToneClip("Loop", 0.1f), 1.0f, true);
  EXPECT_EQ(FramesUntilSilent(device, voice, 100), 100);
  device.Stop(voice);
  EXPECT_FALSE(device.IsPlaying(voice));
}

TEST(MixerAudioDeviceTest, OpensAgainAfterAMutedOne) {
  {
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
