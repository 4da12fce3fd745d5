// The window benchmark: the real window (a display is needed: run it under `xvfb-run -a`) with
// SDL's dummy sound card unless SDL_AUDIODRIVER says otherwise, paced as the game paces it,
// standing in the menu and then playing Level2 with 100 moving balls and paint balls. For each
// it prints the frames per second, the process's CPU per frame (every thread: the rasteriser's
// and the sound card's too) and the main thread's, the frames slower than 1.5 × 1/60 s, and
// the draw calls of a frame.
// With --screenshot DIR it also writes the window's pixels in the menu and in the level
// (menu.png, level.png there), to look at what the software path draws.
// Usage: bench_window [--frames N] [--balls N] [--screenshot DIR]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "backends/sdl/render/SdlRenderer.h"
#include "backends/sdl/window/SdlWindow.h"
#include "engine/pictures/PngFiles.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneManager.h"
#include "level_balls.h"
#include "stress_seed.h"

namespace {

using namespace pd;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kStretch = 120;  // frames between two kicks of the balls

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Window {
  std::unique_ptr<sdl::SdlWindow> window;
  const sdl::SdlRenderer* screen = nullptr;
};

// One frame as the window's script mode plays it: events dropped, the frame, its showing.
void Frame(app::Runtime& runtime, const Window& window) {
  window.window->DiscardEvents();
  runtime.SetOutputViewport(window.screen->GetViewport());
  runtime.Frame(kFrame);
  runtime.Present();
}

// One frame whose pixels are read back before they are shown, and written as a PNG file.
void Screenshot(app::Runtime& runtime, const Window& window, const std::filesystem::path& file) {
  window.window->DiscardEvents();
  runtime.SetOutputViewport(window.screen->GetViewport());
  runtime.Frame(kFrame);
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  std::string error;
  if (!runtime.GetRenderer()->ReadPixels(rgba, width, height) ||
      !engine::WritePng(file.string(), rgba, width, height, error)) {
    throw std::runtime_error("cannot write the screenshot " + file.string() + ": " + error);
  }
  runtime.Present();
  std::printf("screenshot: %s\n", file.string().c_str());
}

void Load(app::Runtime& runtime, const Window& window, const char* scene, int settleFrames) {
  const int index = engine::CurrentBuildList().IndexOf(scene);
  if (index < 0 || !runtime.Scenes().RequestLoad(index))
    throw std::runtime_error(std::string(scene) + " could not be loaded");
  for (int i = 0; i < settleFrames; ++i) Frame(runtime, window);
}

// Times `frames` frames; `between` runs untimed before every stretch of kStretch frames.
template <typename Between>
void Measure(const char* what, app::Runtime& runtime, const Window& window, int frames, Between between) {
  double wall = 0.0, cpu = 0.0, mainCpu = 0.0;
  int slow = 0;
  for (int done = 0; done < frames; ++done) {
    if (done % kStretch == 0) between();
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    const double mainBefore = CpuSeconds(RUSAGE_THREAD);
    const auto start = Clock::now();
    Frame(runtime, window);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    wall += seconds;
    cpu += CpuSeconds(RUSAGE_SELF) - cpuBefore;
    mainCpu += CpuSeconds(RUSAGE_THREAD) - mainBefore;
    if (seconds > 1.5 * kFrame) ++slow;
  }
  std::printf(
      "%-30s %6.1f fps  CPU %6.2f ms/frame (main thread %5.2f)  %3d of %d frames over 25 ms  %d draw calls/frame\n",
      what, frames / wall, 1e3 * cpu / frames, 1e3 * mainCpu / frames, slow, frames,
      window.screen->DrawCallsLastFrame());
  std::fflush(stdout);
}

int Run(int frames, int balls, const std::string& shots) {
  std::string error;
  Window window;
  window.window = sdl::SdlWindow::Open(sdl::SdlWindowDef{}, error);
  if (!window.window) throw std::runtime_error(error);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("pindrelle-bench-window-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  app::RuntimeOptions options;
  options.dataFolder = data;
  options.contentFolder = PINDRELLE_CONTENT_DIR;
  options.seed = 7;
  app::Runtime runtime(options);
  auto renderer = sdl::SdlRenderer::CreateForWindow(window.window->Handle(), sdl::SdlRendererDef{}, error);
  if (!renderer) throw std::runtime_error(error);
  window.screen = renderer.get();
  std::printf("renderer: %s\n", renderer->IsSoftware() ? "software" : "accelerated");
  runtime.AttachRenderer(std::move(renderer));
  runtime.Boot();
  window.window->Show(std::nullopt);

  Load(runtime, window, "Menu", 240);  // its songs are written meanwhile
  Measure("menu", runtime, window, frames, [] {});
  if (!shots.empty()) Screenshot(runtime, window, std::filesystem::path(shots) / "menu.png");

  Load(runtime, window, "Level2", 120);
  bench::SplitMix64 random(bench::stress::kSeed);
  const bench::Balls spawned = bench::Spawn(runtime, balls, random, false);
  for (int i = 0; i < 60; ++i) Frame(runtime, window);
  const std::string what = "Level2, " + std::to_string(balls) + " balls";
  Measure(what.c_str(), runtime, window, frames, [&] { bench::Kick(spawned, random, false); });
  if (!shots.empty()) Screenshot(runtime, window, std::filesystem::path(shots) / "level.png");
  runtime.Shutdown();
  std::filesystem::remove_all(data);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  int balls = 100;
  std::string shots;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--balls" && i + 1 < argc) {
      balls = std::max(0, std::atoi(argv[++i]));
    } else if (arg == "--screenshot" && i + 1 < argc) {
      shots = argv[++i];
    } else {
      std::fprintf(stderr, "usage: bench_window [--frames N] [--balls N] [--screenshot DIR]\n");
      return 2;
    }
  }
  if (!sdl::DisplayAvailable()) {
    std::fprintf(stderr, "bench_window: no display; run it under xvfb-run -a\n");
    return 1;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // a sound card that plays nowhere, but plays
  try {
    return Run(frames, balls, shots);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_window: %s\n", e.what());
    return 1;
  }
}
