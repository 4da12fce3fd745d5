#pragma once
// Object templates from content/templates/NAME.json, loaded once on first use and kept for the
// run. A template never takes part in the world; copies of it do.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/SceneObject.h"

namespace pd::engine {

class TemplateStore {
 public:
  /// The template's root object; loads it on first use. Throws ContentError.
  SceneObject& Get(const std::string& name);
  /// The name a template root was loaded under ("" when `object` is no template root).
  std::string NameOf(const SceneObject* object) const;
  /// Forgets every template (their objects go with the world's Clear).
  void Clear() { byName_.clear(); }

  static TemplateStore& Instance();

 private:
  std::unordered_map<std::string, Ref<SceneObject>> byName_;
  std::vector<std::string> loading_;  // names being loaded, to catch a template that contains itself
};

}  // namespace pd::engine
