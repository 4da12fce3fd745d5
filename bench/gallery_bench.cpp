// The gallery-opening benchmark: the menu's gallery opened over 1,000 saved paintings (a real
// canvas of Level2, saved once and copied under 1,000 names). Each frame is the whole game
// frame headless: behaviours, UI and the draw list, which reads the pictures it shows; only
// the backend's drawing of that list (the GPU's work in a window) is left out. Prints the frame of the opening and the
// worst frame of the two seconds after it, for paintings with their thumbnails and for paintings of an older build
// without them (made when shown, a fifth of a painting read a frame), then the same after scrolling to the end of the
// list. Run: build/bench/bench_gallery [--paintings N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/Runtime.h"
#include "engine/pictures/PictureCache.h"
#include "engine/pictures/PngFiles.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneManager.h"
#include "gallery/PaintingGallery.h"
#include "platform/Paintings.h"
#include "platform/World.h"

namespace {

using namespace pd;
namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kAfter = 120;  // frames watched after the opening

bool Load(app::Runtime& runtime, const char* scene) {
  const int index = engine::CurrentBuildList().IndexOf(scene);
  if (index < 0 || !runtime.Scenes().RequestLoad(index)) return false;
  for (int i = 0; i < 200; ++i) runtime.Frame(kFrame);  // the curtain and the scene's start
  return true;
}

double Timed(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// `count` paintings: the one saved, copied under names a minute apart.
void CopyPaintings(const fs::path& folder, const fs::path& saved, int count, bool withThumbnails) {
  const fs::path thumbnail = folder / "thumbnails" / saved.filename();
  for (int i = 1; i < count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "Level2_2026-05-%02d_%02d-%02d-00.png", 1 + i / 1440, i / 60 % 24, i % 60);
    fs::copy_file(saved, folder / name, fs::copy_options::overwrite_existing);
    if (withThumbnails) fs::copy_file(thumbnail, folder / "thumbnails" / name, fs::copy_options::overwrite_existing);
  }
  if (!withThumbnails) fs::remove_all(folder / "thumbnails");
}

/// The frame of `open` and the worst of the kAfter frames after it, in ms.
void Watch(app::Runtime& runtime, const char* what, const std::function<void()>& open) {
  const double opening = Timed([&] {
    open();
    runtime.Frame(kFrame);
  });
  double worst = opening;
  for (int i = 0; i < kAfter; ++i) worst = std::max(worst, Timed([&] { runtime.Frame(kFrame); }));
  std::printf("  %-44s opening frame %7.1f ms   worst frame %7.1f ms\n", what, opening, worst);
}

int Run(int paintings) {
  const fs::path data = fs::temp_directory_path() / ("pindrelle-bench-gallery-" + std::to_string(getpid()));
  fs::remove_all(data);
  app::RuntimeOptions options;
  options.headless = true;
  options.dataFolder = data;
  options.contentFolder = PINDRELLE_CONTENT_DIR;
  options.seed = 7;
  app::Runtime runtime(options);
  runtime.Boot();
  if (!Load(runtime, "Level2")) {
    std::fprintf(stderr, "bench_gallery: Level2 could not be loaded\n");
    return 1;
  }
  const PaintingFile saved = Paintings::SaveCanvas("Level2");
  const fs::path folder = fs::path(saved.path).parent_path();
  std::printf("gallery opening, %d paintings of %.0f kB each\n", paintings,
              static_cast<double>(fs::file_size(saved.path)) / 1024.0);
  {  // the parts of the work a thumbnail costs
    std::string error;
    std::shared_ptr<const engine::Picture> picture;
    const double read = Timed([&] { picture = engine::LoadPngFile(saved.path, error); });
    const double shrink = Timed([&] { engine::Shrunk(*picture, Paintings::kThumbnailFactor); });
    const double make = Timed([&] { Paintings::MakeThumbnail(saved, error); });
    std::printf("  one painting: decoded in %.1f ms, shrunk in %.1f ms, its thumbnail made at once in %.1f ms\n", read,
                shrink, make);
  }
  for (const bool withThumbnails : {true, false}) {
    CopyPaintings(folder, saved.path, paintings, withThumbnails);
    if (!Load(runtime, "Menu")) {
      std::fprintf(stderr, "bench_gallery: the menu could not be loaded\n");
      return 1;
    }
    auto* gallery = FindOfType<pindrelle::PaintingGallery>();
    if (!gallery) {
      std::fprintf(stderr, "bench_gallery: the menu has no gallery\n");
      return 1;
    }
    Watch(runtime, "the menu, for comparison", [] {});
    const char* kind = withThumbnails ? "with thumbnails" : "without thumbnails (older build)";
    Watch(runtime, (std::string("open, ") + kind).c_str(), [&] { gallery->OpenGallery(); });
    Watch(runtime, "scroll to the end", [&] { gallery->ScrollTo(paintings); });
    std::printf("    %d listed\n", static_cast<int>(gallery->Listed().size()));
    gallery->CloseGallery();
  }
  runtime.Shutdown();
  fs::remove_all(data);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int paintings = 1000;
  if (argc == 3 && std::string(argv[1]) == "--paintings") paintings = std::atoi(argv[2]);
  if (paintings < 1 || (argc != 1 && argc != 3)) {
    std::fprintf(stderr, "usage: %s [--paintings N]\n", argv[0]);
    return 2;
  }
  return Run(paintings);
}
