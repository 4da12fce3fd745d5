// The level-frame benchmark: Level2 through the real game (headless, no protocol), moving balls
// and paint balls with large bounce budgets, 600 timed frames of 1/60 s; 10, 100, 300 and 1000
// balls, each in a run of its own, unless --balls names one count.
// Run: build/bench/bench_frame [--balls N] [--frames N] [--shrinking]; with --callgrind it runs itself under
// valgrind and prints the instructions per frame and the share of each part of the frame.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/core/TreeList.h"
#include "engine/core/World.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "level_balls.h"
#include "platform/FieldCodecs.h"
#include "platform/Physics2D.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TrailRenderer.h"
#include "platform/World.h"
#include "stress_seed.h"

namespace {

using namespace pd;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kStretch = 120;     // frames between two kicks
constexpr int kSampleEvery = 10;  // frames between two (untimed) counts of the moving balls
constexpr int kSweep[] = {10, 100, 300, 1000};

struct Options {
  int balls = -1;  // -1: the sweep
  int frames = 600;
  bool callgrind = false;
  bool shrinking = false;  // balls keep shrinking at every bounce, never given their size back
};

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--balls" && i + 1 < argc) {
      o.balls = std::atoi(argv[++i]);
    } else if (arg == "--frames" && i + 1 < argc) {
      o.frames = std::atoi(argv[++i]);
    } else if (arg == "--callgrind") {
      o.callgrind = true;
    } else if (arg == "--shrinking") {
      o.shrinking = true;
    } else {
      return std::nullopt;
    }
  }
  if (o.balls < -1 || o.frames < 1) return std::nullopt;
  return o;
}

// Kept out of line so that callgrind can count exactly these: --toggle-collect='*TimedFrames*'.
[[gnu::noinline]] void TimedFrames(app::Runtime& runtime, int frames) {
  for (int i = 0; i < frames; ++i) runtime.Frame(kFrame);
}

/// The mean number of points the balls' trails hold.
double MeanTrailPoints(const std::vector<Ref<SceneObject>>& balls) {
  std::size_t points = 0, trails = 0;
  for (const Ref<SceneObject>& ball : balls) {
    if (!ball) continue;
    for (const TrailRenderer* trail : ball->GetComponentsInChildren<TrailRenderer>(true)) {
      points += trail->PointCount();
      ++trails;
    }
  }
  return trails ? static_cast<double>(points) / static_cast<double>(trails) : 0.0;
}

/// How often the kept lists (render list, animators, UI, grids) had to look at the tree again.
/// Kicks and the other untimed steps between stretches count too: they are few.
void PrintKeptLists(const engine::TreeListCounts& before, const engine::TreeListCounts& after, int frames) {
  const auto reads = static_cast<double>(after.reads - before.reads);
  const auto refreshes = static_cast<double>(after.refreshes - before.refreshes);
  const auto gathered = static_cast<double>(after.rootsGathered - before.rootsGathered);
  const auto kept = static_cast<double>(after.rootsKept - before.rootsKept);
  std::printf(
      "  kept lists: %.1f reads/frame, %.2f of them found the tree changed (%.1f %%); "
      "per refresh %.1f roots gathered again, %.1f kept\n",
      reads / frames, refreshes / frames, reads > 0 ? 100.0 * refreshes / reads : 0.0,
      refreshes > 0 ? gathered / refreshes : 0.0, refreshes > 0 ? kept / refreshes : 0.0);
}

/// Builds each frame's list as a window's renderer would (1280×720) and counts its draw steps:
/// every step is one draw call of the window's backend (a range of the frame's one mesh, a
/// text run or a picture), so geometry between two texts or pictures goes out in one call.
class DrawCallCounter final : public engine::Renderer {
 public:
  void Draw(const engine::DrawList& list) override {
    builder_.Build(list, engine::Viewport{});
    ++frames_;
    for (const engine::FrameCommand& command : builder_.Commands()) {
      ++steps_;
      if (command.kind == engine::FrameCommand::Kind::Geometry) ++geometry_;
      if (command.kind == engine::FrameCommand::Kind::Text) ++texts_;
      if (command.kind == engine::FrameCommand::Kind::Picture) ++pictures_;
    }
    triangles_ += builder_.GetMesh().indices.size() / 3;
    // A software window (no direct rendering) builds round particles as discs and fills its
    // geometry, discs and text in one pass: a call for the pass, one for each picture, one for
    // the backdrop and the clear.
    software_.SetDiscs(true);
    software_.Build(list, engine::Viewport{});
    softwareCalls_ += 2;
    bool passOpen = false;
    for (const engine::FrameCommand& command : software_.Commands()) {
      const bool filled = command.kind == engine::FrameCommand::Kind::Geometry ||
                          command.kind == engine::FrameCommand::Kind::Discs ||
                          command.kind == engine::FrameCommand::Kind::Text;
      if (command.kind == engine::FrameCommand::Kind::Picture) ++softwareCalls_;
      if (filled && !passOpen) ++softwareCalls_;
      passOpen = filled;
    }
    softwareTriangles_ += software_.GetMesh().indices.size() / 3;
    discs_ += software_.Discs().size();
  }
  bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
  void Print() const {
    const auto per = [this](std::size_t n) { return frames_ ? static_cast<double>(n) / frames_ : 0.0; };
    std::printf(
        "  draw calls of a window's frame: %.1f (%.1f geometry ranges, %.1f text runs, %.1f pictures, "
        "the backdrop), %.0f triangles\n",
        per(steps_), per(geometry_), per(texts_), per(pictures_), per(triangles_));
    std::printf(
        "  draw calls of a software window's frame: %.1f (the clear, the backdrop, the pass), %.0f triangles "
        "and %.0f discs\n",
        per(softwareCalls_), per(softwareTriangles_), per(discs_));
  }

 private:
  engine::FrameBuilder builder_;
  std::size_t frames_ = 0, steps_ = 0, geometry_ = 0, texts_ = 0, pictures_ = 0, triangles_ = 0;
  engine::FrameBuilder software_;
  std::size_t softwareCalls_ = 0, softwareTriangles_ = 0, discs_ = 0;
};

int Moving(const std::vector<Ref<SceneObject>>& balls) {
  int moving = 0;
  for (const Ref<SceneObject>& ball : balls) {
    const auto* body = ball ? ball->GetComponent<Rigidbody2D>() : nullptr;
    if (body && body->IsSimulated() && body->Velocity().Length() > 0.1f) ++moving;
  }
  return moving;
}

/// Timed frames and how many balls moved, counted every kSampleEvery frames outside the timing.
struct Timed {
  std::chrono::duration<double> elapsed{};
  double gameSeconds = 0.0;  // game time the timed frames ran: 1/60 s each at the normal speed
  long long movingSum = 0;
  int samples = 0;
  int fewestAtStretchEnd = 0;
};

void TimeStretch(app::Runtime& runtime, const std::vector<Ref<SceneObject>>& balls, int frames, Timed& timed) {
  for (int done = 0; done < frames; done += kSampleEvery) {
    const int block = std::min(kSampleEvery, frames - done);
    const double gameStart = Time::GameTime();
    const auto start = std::chrono::steady_clock::now();
    TimedFrames(runtime, block);
    timed.elapsed += std::chrono::steady_clock::now() - start;
    timed.gameSeconds += Time::GameTime() - gameStart;
    timed.movingSum += Moving(balls);
    ++timed.samples;
  }
}

/// The level stays in play for the whole run: a bench ball reaching the endpoint would win it,
/// and a win fast-forwards the game at four times the speed for 1.5 s (90 frames of four physics
/// steps each) under the won panel, which are not frames of play.
void KeepLevelInPlay() {
  SceneObject* endpoint = FindByName("Endpoint");
  Component* win = endpoint ? endpoint->FindComponent("LevelWinPoint") : nullptr;
  if (!win) throw std::runtime_error("Level2 has no Endpoint with a LevelWinPoint to keep the level in play");
  win->SetEnabled(false);
}

int Run(const Options& options) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("pindrelle-bench-frame-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  app::RuntimeOptions runtimeOptions;
  runtimeOptions.headless = true;
  runtimeOptions.dataFolder = data;
  runtimeOptions.contentFolder = PINDRELLE_CONTENT_DIR;
  runtimeOptions.seed = 7;
  app::Runtime runtime(runtimeOptions);
  runtime.Boot();
  const int level = engine::CurrentBuildList().IndexOf("Level2");
  if (level < 0 || !runtime.Scenes().RequestLoad(level)) {
    std::fprintf(stderr, "bench_frame: Level2 could not be loaded\n");
    return 1;
  }
  for (int i = 0; i < 120; ++i) runtime.Frame(kFrame);  // the level's set-up
  KeepLevelInPlay();
  bench::SplitMix64 random(bench::stress::kSeed);
  const bench::Balls spawned = bench::Spawn(runtime, options.balls, random, options.shrinking);
  const std::vector<Ref<SceneObject>>& balls = spawned.objects;
  for (int i = 0; i < 60; ++i) runtime.Frame(kFrame);  // warm-up
  // Timed in stretches of 2 s, each started with a kick (untimed) so that the balls move.
  Timed timed;
  timed.fewestAtStretchEnd = options.balls;
  const engine::TreeListCounts before = engine::TreeListTally();
  for (int done = 0; done < options.frames; done += kStretch) {
    bench::Kick(spawned, random, options.shrinking);
    TimeStretch(runtime, balls, std::min(kStretch, options.frames - done), timed);
    timed.fewestAtStretchEnd = std::min(timed.fewestAtStretchEnd, Moving(balls));
  }
  std::printf(
      "level frame, Level2, %d balls (%.0f moving on average, at least %d at the end of each 2 s "
      "stretch), %d timed frames\n",
      options.balls, timed.samples ? static_cast<double>(timed.movingSum) / timed.samples : 0.0,
      timed.fewestAtStretchEnd, options.frames);
  std::printf("  %.3f ms/frame   (trails hold %.0f points on average at the end; game time at %.2f× the frames')\n",
              1e3 * timed.elapsed.count() / options.frames, MeanTrailPoints(balls),
              timed.gameSeconds / (kFrame * options.frames));
  PrintKeptLists(before, engine::TreeListTally(), options.frames);
  // After the timing: the window's draw calls, over one more stretch drawn as a window would.
  auto counter = std::make_unique<DrawCallCounter>();
  const DrawCallCounter& counted = *counter;
  runtime.AttachRenderer(std::move(counter));
  for (int i = 0; i < 60; ++i) runtime.Frame(kFrame);
  counted.Print();
  runtime.Shutdown();
  std::filesystem::remove_all(data);
  return 0;
}

/// Inclusive instructions of the first function whose name contains `name`, from an annotation.
long long Inclusive(const std::string& annotation, const std::string& name) {
  for (size_t at = annotation.find(name); at != std::string::npos; at = annotation.find(name, at + 1)) {
    const size_t line = annotation.rfind('\n', at) + 1;
    const std::string head = annotation.substr(line, at - line);
    if (head.find("=>") != std::string::npos || head.find('(') == std::string::npos) continue;
    std::string digits;
    for (char c : head.substr(0, head.find('(')))
      if (c >= '0' && c <= '9') digits += c;
    if (!digits.empty()) return std::stoll(digits);
  }
  return 0;
}

int RunUnderCallgrind(const char* self, const Options& options) {
  const std::string out =
      (std::filesystem::temp_directory_path() / ("pindrelle-bench-frame-" + std::to_string(getpid()) + ".callgrind"))
          .string();
  const std::string run = "valgrind --tool=callgrind --toggle-collect='*TimedFrames*' --callgrind-out-file=" + out +
                          " '" + self + "' --balls " + std::to_string(options.balls) + " --frames " +
                          std::to_string(options.frames) + (options.shrinking ? " --shrinking" : "") + " 2>/dev/null";
  if (std::system(run.c_str()) != 0) {
    std::fprintf(stderr, "bench_frame: valgrind did not run (is it installed?)\n");
    return 1;
  }
  std::string annotation;
  if (FILE* pipe = popen(("callgrind_annotate --inclusive=yes --threshold=100 " + out + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) annotation.append(buffer, n);
    pclose(pipe);
  }
  std::filesystem::remove(out);
  const long long total = Inclusive(annotation, "TimedFrames");
  if (total <= 0) {
    std::fprintf(stderr, "bench_frame: no counts in callgrind's output\n");
    return 1;
  }
  std::printf("  %.0f Ir/frame (callgrind)\n", static_cast<double>(total) / options.frames);
  const struct {
    const char* part;
    const char* function;
  } parts[] = {
      {"physics (step, sync, contact hooks)", "PhysicsSystem::FixedStep"},
      {"physics-step hooks and fixed loop", "World::RunPhysics"},
      {"behaviours (frame hooks)", "World::RunFrameSteps"},
      {"routines", "RoutineScheduler::ResumeFrameWaits"},
      {"starts", "World::RunPendingStarts"},
      {"render list (draw)", "RenderSystem::Draw"},
      {"trails and particles (advance)", "RenderSystem::Advance"},
      {"animation", "AnimationSystem::Advance"},
      {"input and UI presses", "InputSystem::SampleInput"},
      {"audio", "AudioSystem::Advance"},
      {"end of frame", "World::EndOfFrame"},
  };
  for (const auto& p : parts) {
    const long long ir = Inclusive(annotation, p.function);
    std::printf("  %-36s %5.1f %%  (%s)\n", p.part, 100.0 * static_cast<double>(ir) / static_cast<double>(total),
                p.function);
  }
  // Trails and the UI whole, wherever in the frame their work falls.
  const struct {
    const char* part;
    std::vector<const char*> functions;
  } wholes[] = {
      {"trails (sampling, draw items)", {"engine::SampleTrail", "engine::AddTrail("}},
      {"UI (presses, draw items)", {"UiEventSystem::Update", "engine::CollectUiDrawing"}},
  };
  for (const auto& whole : wholes) {
    long long ir = 0;
    std::string names;
    for (const char* function : whole.functions) {
      ir += Inclusive(annotation, function);
      names += (names.empty() ? "" : " + ") + std::string(function);
    }
    std::printf("  %-36s %5.1f %%  (%s)\n", whole.part, 100.0 * static_cast<double>(ir) / static_cast<double>(total),
                names.c_str());
  }
  return 0;
}

}  // namespace

/// The first number after `label` in `text`, or 0.
double NumberAfter(const std::string& text, const std::string& label, bool before = false) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return 0.0;
  if (!before) return std::atof(text.c_str() + at + label.size());
  const size_t start = text.find_last_of(" \n", at - 2);
  return std::atof(text.c_str() + (start == std::string::npos ? 0 : start + 1));
}

/// Each count of the sweep in a fresh process of its own (a run-wide game per process), its
/// report passed on, then the costs side by side with their growth against 100 balls.
int RunSweep(const char* self, const Options& options) {
  struct Row {
    int balls;
    double ms, ir;
  };
  std::vector<Row> rows;
  for (const int balls : kSweep) {
    std::ostringstream command;
    command << "'" << self << "' --balls " << balls << " --frames " << options.frames
            << (options.callgrind ? " --callgrind" : "") << (options.shrinking ? " --shrinking" : "");
    std::string report;
    FILE* pipe = popen(command.str().c_str(), "r");
    if (!pipe) return 1;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) report.append(buffer, n);
    if (pclose(pipe) != 0) {
      std::fprintf(stderr, "bench_frame: the run of %d balls failed\n", balls);
      return 1;
    }
    std::fputs(report.c_str(), stdout);
    std::fflush(stdout);
    rows.push_back({balls, NumberAfter(report, "ms/frame", true), NumberAfter(report, "Ir/frame", true)});
  }
  const Row* hundred = nullptr;
  for (const Row& row : rows)
    if (row.balls == 100) hundred = &row;
  std::printf("balls   ms/frame  x(100)%s\n", options.callgrind ? "     Ir/frame  x(100)" : "");
  for (const Row& row : rows) {
    std::printf("%5d  %9.3f  %6.2f", row.balls, row.ms, hundred && hundred->ms > 0 ? row.ms / hundred->ms : 0.0);
    if (options.callgrind)
      std::printf("  %11.0f  %6.2f", row.ir, hundred && hundred->ir > 0 ? row.ir / hundred->ir : 0.0);
    std::printf("\n");
  }
  return 0;
}

int main(int argc, char** argv) {
  const auto options = Parse(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: %s [--balls N] [--frames N] [--callgrind] [--shrinking]\n", argv[0]);
    return 2;
  }
  try {
    if (options->balls < 0) return RunSweep(argv[0], *options);
    return options->callgrind ? RunUnderCallgrind(argv[0], *options) : Run(*options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_frame: %s\n", e.what());
    return 1;
  }
}
