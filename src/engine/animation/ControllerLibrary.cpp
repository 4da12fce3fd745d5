/*
 * Turns a controller source into a shared controller that callers cannot change. A source with a
 * name goes through one process-wide map, so later requests for that name get the same pointer; a
 * source with only a document is parsed anew at each call and not kept. On both paths a
 * std::exception from reading or parsing is caught and logged, and the caller gets null.
 */
#include "engine/animation/ControllerLibrary.h"

#include <unordered_map>

#include "engine/scene/ContentFiles.h"
#include "platform/FieldCodecs.h"
#include "platform/Log.h"

namespace pd::engine {
namespace {

// A file that failed stays null here, so its error is logged once, not once per animator.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
  return cache;
}

std::shared_ptr<const AnimatorController> ReadNamed(const std::string& name) {
  const std::string file = "animations/" + name + ".json";
  try {
    return std::make_shared<const AnimatorController>(ParseController(ReadContentJson(file), file));
  } catch (const std::exception& e) {
    Log::Error(std::string("animation controller not loaded: ") + e.what());
    return nullptr;
  }
}

}  // namespace

std::shared_ptr<const AnimatorController> LoadController(const AnimatorControllerSource& source, const std::string& owner) {
  if (!source.name.empty()) {
    // The entry goes in as null and the file is read only for a new name, so a failed read is not
    // tried again until the cache is cleared.
    auto [entry, added] = Cache().try_emplace(source.name);
    if (added) entry->second = ReadNamed(source.name);
    return entry->second;
  }
  if (source.document.IsNull()) return nullptr;
  try {
    return std::make_shared<const AnimatorController>(
        ParseController(ParseJsonText(source.document), "inline controller of '" + owner + "'"));
  } catch (const std::exception& e) {
    Log::Error(std::string("animation controller not loaded: ") + e.what());
    return nullptr;
  }
}

void ClearControllerCache() { Cache().clear(); }

}  // namespace pd::engine
