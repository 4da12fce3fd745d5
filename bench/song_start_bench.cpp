// How long the window's first song keeps the player waiting: at launch the sound card is
// asked for the three songs at once, then the menu plays one of them in the first frame.
// For each song as that first one, times its Play to its first samples being mixed for the
// sound card (SDL's dummy card unless SDL_AUDIODRIVER says otherwise), with frames of 1/60 s.
// Usage: bench_song_start [--runs N]   (prints the median per song and the worst of all)
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "backends/sdl/audio/MixerAudioDevice.h"
#include "engine/audio/Songs.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr auto kGiveUp = std::chrono::seconds(10);

std::atomic<bool> g_mixed{false};

// Called with all the mixer has mixed for the card (the channels and the streamed music):
// the song's first samples are the first that are not silent, as nothing else plays.
void NoteMixed(void*, Uint8* stream, int bytes) {
  const auto* samples = reinterpret_cast<const int16_t*>(stream);
  for (int i = 0; i < bytes / 2; ++i) {
    if (samples[i] != 0) {
      g_mixed = true;
      return;
    }
  }
}

// Milliseconds from the Play of song `first` to its first samples mixed; -1 when they never are.
double WaitForFirst(const std::vector<pd::engine::ClipData>& songs, std::size_t first) {
  pd::sdl::MixerAudioDevice device;
  if (device.IsMuted()) return -1.0;
  const int music = device.CreateVoice();
  for (const pd::engine::ClipData& song : songs) device.Prepare(song);  // as the audio system does
  g_mixed = false;
  const Clock::time_point asked = Clock::now();
  device.Play(music, songs[first], 1.0f, true);
  Mix_SetPostMix(NoteMixed, nullptr);
  for (Clock::time_point frame = asked; !g_mixed && Clock::now() - asked < kGiveUp;) {
    device.Update(1.0f / 60.0f);
    frame += kFrame;
    std::this_thread::sleep_until(frame);
  }
  const Clock::time_point mixed = Clock::now();
  Mix_SetPostMix(nullptr, nullptr);
  return g_mixed ? std::chrono::duration<double, std::milli>(mixed - asked).count() : -1.0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_song_start [--runs N]\n");
      return 2;
    }
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::vector<pd::engine::ClipData> songs = pd::engine::synth::OnDemandSongs();
  double worst = 0.0;
  for (std::size_t first = 0; first < songs.size(); ++first) {
    std::vector<double> waits;
    for (int run = 0; run < runs; ++run) {
      const double wait = WaitForFirst(songs, first);
      if (wait < 0.0) {
        std::fprintf(stderr, "bench_song_start: %s was never mixed (no sound card, or it took over %lld s)\n",
                     songs[first].name.c_str(), static_cast<long long>(kGiveUp.count()));
        return 1;
      }
      waits.push_back(wait);
      worst = std::max(worst, wait);
    }
    std::printf("%s played first at launch: first samples mixed %.0f ms after its Play (median of %d)\n",
                songs[first].name.c_str(), Median(waits), runs);
  }
  std::printf("worst of all: %.0f ms\n", worst);
  return 0;
}
