/*
 * Builds object templates from their content files and keeps each root under its name. Get answers
 * from that map where it can; otherwise it hands the builder this same store, so a template that
 * uses another can come back into Get while the first is still loading.
 */
#include "engine/scene/TemplateStore.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneBuilder.h"
#include "platform/FieldCodecs.h"

namespace pd::engine {

TemplateStore& TemplateStore::Instance() {
  static TemplateStore store;
  return store;
}

SceneObject& TemplateStore::Get(const std::string& name) {
  auto it = byName_.find(name);
  if (it != byName_.end() && it->second) return *it->second;
  const std::string file = "templates/" + name + ".json";
  // If a uses b and b uses a, the list holds a, b when a is asked for again, and this throws
  // instead of recursing without end.
  if (std::find(loading_.begin(), loading_.end(), name) != loading_.end())
    throw ContentError(file, "", "template '" + name + "' contains itself");
  loading_.push_back(name);
  try {
    const Json doc = ReadContentJson(file);
    SceneBuilder builder(World::Get(), *this, file, World::kTemplateScene);
    SceneObject& root = builder.BuildTemplate(doc);
    loading_.pop_back();
    // Entered only after the build succeeded, so a failed template is tried afresh on the next
    // call.
    byName_[name] = Ref<SceneObject>(root);
    return root;
  } catch (...) {
    loading_.pop_back();
    throw;
  }
}

std::string TemplateStore::NameOf(const SceneObject* object) const {
  for (const auto& [name, ref] : byName_)
    if (ref.Get() == object) return name;
  return {};
}

}  // namespace pd::engine
