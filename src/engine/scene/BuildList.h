#pragma once
// content/build.json: the scenes in build order and the names of the 32 layers.
#include <string>
#include <vector>

namespace pd::engine {

struct BuildList {
  std::vector<std::string> scenes;
  std::vector<std::string> layers;  // index = layer number

  /// Reads content/build.json; throws ContentError.
  static BuildList Load();
  int IndexOf(const std::string& scene) const;
};

/// The build list of the run (layers are read through pd::Layers).
void InstallBuildList(BuildList list);
const BuildList& CurrentBuildList();

}  // namespace pd::engine
