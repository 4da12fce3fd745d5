// What a song change costs the frame that makes it: the main thread's time in the sound card's
// Stop of a playing song and in a Play that replaces one (menu to level, level to its panel),
// at random moments of the song, on SDL's dummy card unless SDL_AUDIODRIVER says otherwise.
// Usage: bench_song_change [--changes N] [--seed S]   (prints the median and the worst of each)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "backends/sdl/audio/MixerAudioDevice.h"
#include "engine/audio/Songs.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667);

double Milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

// Frames of 1/60 s for about `span`, as the game's loop runs while a song plays.
void PlayFor(pd::sdl::MixerAudioDevice& device, std::chrono::milliseconds span) {
  const Clock::time_point end = Clock::now() + span;
  for (Clock::time_point frame = Clock::now(); frame < end;) {
    device.Update(1.0f / 60.0f);
    frame += kFrame;
    std::this_thread::sleep_until(std::min(frame, end));
  }
}

void Print(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  const auto over = std::count_if(times.begin(), times.end(), [](double t) { return t >= 1.0; });
  std::printf("%s: median %.3f ms, worst %.3f ms, %lld of %zu at 1 ms or more\n", what, times[times.size() / 2],
              times.back(), static_cast<long long>(over), times.size());
}

}  // namespace

int main(int argc, char** argv) {
  int changes = 100;
  unsigned seed = 26;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--changes" && i + 1 < argc) {
      changes = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else {
      std::fprintf(stderr, "usage: bench_song_change [--changes N] [--seed S]\n");
      return 2;
    }
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::vector<pd::engine::ClipData> songs = pd::engine::synth::OnDemandSongs();
  std::vector<double> stops;
  std::vector<double> replaces;
  {
    pd::sdl::MixerAudioDevice device;
    if (device.IsMuted()) {
      std::fprintf(stderr, "bench_song_change: no sound card (not even SDL's dummy one)\n");
      return 1;
    }
    const int music = device.CreateVoice();
    std::mt19937 random(seed);
    // Mostly soon after a Play, while the ring is first filled, and now and then well into the song.
    std::uniform_int_distribution<int> soon(0, 400);
    std::uniform_int_distribution<int> late(400, 3000);
    std::size_t song = 0;
    device.Play(music, songs[song], 1.0f, true);
    for (int change = 0; change < changes; ++change) {
      PlayFor(device, std::chrono::milliseconds(change % 4 == 3 ? late(random) : soon(random)));
      song = (song + 1) % songs.size();
      if (change % 2 == 0) {
        const Clock::time_point asked = Clock::now();
        device.Stop(music);
        stops.push_back(Milliseconds(Clock::now() - asked));
        PlayFor(device, std::chrono::milliseconds(soon(random) / 8));
        device.Play(music, songs[song], 1.0f, true);
      } else {
        const Clock::time_point asked = Clock::now();
        device.Play(music, songs[song], 1.0f, true);
        replaces.push_back(Milliseconds(Clock::now() - asked));
      }
    }
  }
  Print("Stop of a playing song", stops);
  Print("Play replacing a playing song", replaces);
  return 0;
}
