/*
 * Reads build.json into scene and layer names whose positions serve as their numbers, and keeps
 * one installed list for the run. Load only returns a list; lookups see it after InstallBuildList.
 * Before that the installed list is empty, so even "Default" is not found.
 */
#include "engine/scene/BuildList.h"

#include <algorithm>
#include <cctype>

#include "engine/scene/ContentFiles.h"
#include "platform/Layers.h"

namespace pd::engine {

namespace {
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name.front() == ' ' || name.back() == ' ') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // The cast matters because isalnum is undefined for a negative char, as bytes above 127 can
    // be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_';
  });
}

BuildList& Installed() {
  static BuildList list;
  return list;
}
}  // namespace

BuildList BuildList::Load() {
  const std::string file = "build.json";
  const nlohmann::json doc = ReadContentJson(file);
  BuildList list;
  if (!doc.contains("scenes") || !doc["scenes"].is_array() || doc["scenes"].empty())
    throw ContentError(file, "/scenes", "expected a list of scene names");
  for (size_t i = 0; i < doc["scenes"].size(); ++i) {
    const auto& s = doc["scenes"][i];
    const std::string place = "/scenes/" + std::to_string(i);
    if (!s.is_string()) throw ContentError(file, place, "expected a scene name");
    const std::string name = s.get<std::string>();
    // A scene's name becomes scenes/NAME.json: a path in it would reach outside the folder.
    if (!IsPlainName(name))
      throw ContentError(file, place, s.dump() + " is not a plain scene name (letters, digits, spaces, - and _)");
    // The name is not in the list yet, so a hit is an earlier entry: for A, B, A the fault is at
    // /scenes/2 and the first at /scenes/0.
    if (list.IndexOf(name) >= 0)
      throw ContentError(file, place, "scene '" + name + "' is listed twice (first at /scenes/" +
                                          std::to_string(list.IndexOf(name)) + ")");
    list.scenes.push_back(name);
  }
  if (doc.contains("layers")) {
    const auto& layers = doc["layers"];
    if (!layers.is_array() || layers.size() > 32) throw ContentError(file, "/layers", "expected up to 32 layer names");
    for (size_t i = 0; i < layers.size(); ++i) {
      if (!layers[i].is_string()) throw ContentError(file, "/layers/" + std::to_string(i), "expected a layer name");
      list.layers.push_back(layers[i].get<std::string>());
    }
  }
  // Layer 0 has a name even when the file gives no layers.
  if (list.layers.empty()) list.layers.push_back("Default");
  return list;
}

int BuildList::IndexOf(const std::string& scene) const {
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i] == scene) return static_cast<int>(i);
  return -1;
}

// This assigns into the same static object, so a reference to the list itself stays valid, but
// references to its names do not.
void InstallBuildList(BuildList list) { Installed() = std::move(list); }
const BuildList& CurrentBuildList() { return Installed(); }

}  // namespace pd::engine

namespace pd::Layers {

int IndexOf(std::string_view name) {
  const auto& layers = engine::CurrentBuildList().layers;
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

// An index without a name gives an empty string: with only "Default" listed, 0 gives "Default" and
// 5 gives "".
std::string NameOf(int index) {
  const auto& layers = engine::CurrentBuildList().layers;
  return index >= 0 && index < static_cast<int>(layers.size()) ? layers[static_cast<size_t>(index)] : std::string{};
}

}  // namespace pd::Layers
