#pragma once
// The object-path grammar, the one place every lookup by path goes through (scene files'
// references and overrides, SceneObject::FindChild, button targets, the automation protocol).
//   "Canvas/Panel/Text"  the names on the way down from a root, "/" between them
//   "Panel[1]"           the second (from 0) of the objects named "Panel" under one parent
// A name that itself ends in "[k]" is still found when there is no k-th of the shorter name.
// A trailing "/" is ignored.
#include <string>
#include <string_view>
#include <vector>

namespace pd {
class SceneObject;
}

namespace pd::engine {

/// One part of a path: the name and which of the equal names (0 without "[k]").
struct PathStep {
  std::string_view name;
  int index = 0;
};

/// "Panel[1]" → {"Panel", 1}; a part without a well-formed index → {part, 0}.
PathStep ParsePathStep(std::string_view part);
/// The parts between the slashes, in order.
std::vector<std::string_view> SplitPath(std::string_view path);
/// The object one part names among `candidates` (one parent's children, or the roots), or nullptr.
SceneObject* FindStep(const std::vector<SceneObject*>& candidates, std::string_view part);
/// The object `path` names below `from` ("" is `from` itself), or nullptr.
SceneObject* FindBelow(const SceneObject& from, std::string_view path);
/// The object `path` names, its first part among `roots`, or nullptr.
SceneObject* FindByPath(const std::vector<SceneObject*>& roots, std::string_view path);
/// The path of an object from its root ("Canvas/Panel[1]/Text"), with [k] where names repeat.
std::string PathOf(const SceneObject& object);

}  // namespace pd::engine
