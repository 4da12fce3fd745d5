// A scene file as a level designer might damage it: read from the content folder and built
// into a world; any fault must be a ContentError naming the file, never a crash.
// fuzz-sources: engine/core/*.cpp engine/scene/SceneBuilder.cpp engine/scene/ContentFiles.cpp
// fuzz-sources: engine/scene/BuildList.cpp engine/scene/PathContext.cpp engine/scene/TemplateStore.cpp
// fuzz-sources: engine/scene/JsonNesting.cpp engine/scene/SceneSettings.cpp log
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/TemplateStore.h"

namespace {

namespace fs = std::filesystem;

const fs::path& ContentFolder() {
  static const fs::path folder = [] {
    const fs::path f = fs::temp_directory_path() / ("pd-fuzz-scene-" + std::to_string(getpid()));
    fs::create_directories(f / "scenes");
    fs::create_directories(f / "templates");
    // One template the input may name, so template copies and overrides are reached.
    std::ofstream(f / "templates" / "Dot.json") << R"({"name": "Dot", "children": [{"name": "Look"}]})";
    pd::engine::SetContentFolder(f.string());
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static pd::engine::World world;
  const fs::path& folder = ContentFolder();
  std::ofstream(folder / "scenes" / "Fuzz.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    const nlohmann::json doc = pd::engine::ReadContentJson("scenes/Fuzz.json");
    pd::engine::SceneBuilder builder(world, pd::engine::TemplateStore::Instance(), "scenes/Fuzz.json", 7);
    builder.BuildScene(doc);
  } catch (const pd::engine::ContentError& e) {
    if (e.File().empty()) std::abort();
  }
  world.Clear();
  pd::engine::TemplateStore::Instance().Clear();
  return 0;
}
