/*
 * Turns slash-separated paths into objects and objects back into paths. Lookups peel off one part
 * at a time and match it among the current object's children, while PathOf climbs the parents and
 * prepends a step for each. Both directions count equal names in sibling order, so an index
 * written by one means the same object to the other as long as the sibling list is the same.
 */
#include "engine/core/ObjectPaths.h"

#include <charconv>

#include "engine/core/World.h"
#include "platform/SceneObject.h"

namespace pd::engine {
namespace {

// The first part of `path` and what follows its slash ("" when there is none).
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) return {path, {}};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

// "Name[k]" where several objects share the name, plain "Name" where it is unique.
std::string StepOf(const SceneObject& object, const std::vector<SceneObject*>& siblings) {
  int index = 0, same = 0;
  // With siblings Panel, Text, Panel, the last one ends with index 1 and same 2, giving
  // "Panel[1]".
  for (const SceneObject* s : siblings) {
    if (s->Name() != object.Name()) continue;
    if (s == &object) index = same;
    ++same;
  }
  return same > 1 ? object.Name() + "[" + std::to_string(index) + "]" : object.Name();
}

}  // namespace

PathStep ParsePathStep(std::string_view part) {
  if (part.size() > 3 && part.back() == ']') {
    const size_t open = part.rfind('[');
    if (open != std::string_view::npos) {
      int k = 0;
      const std::string_view digits = part.substr(open + 1, part.size() - open - 2);
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
      // The whole text between the brackets must be a number: "A[1x]" stops early, "AB[]" has no
      // digits, and both fall through to being plain names.
      if (ec == std::errc{} && end == digits.data() + digits.size()) return {part.substr(0, open), k};
    }
  }
  return {part, 0};
}

std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto [first, rest] = SplitFirst(path);
    parts.push_back(first);
    // A part as long as what remains had no slash after it, so it is the last.
    if (first.size() == path.size()) return parts;
    path = rest;
  }
}

SceneObject* FindStep(const std::vector<SceneObject*>& candidates, std::string_view part) {
  const PathStep step = ParsePathStep(part);
  int seen = 0;
  // seen advances on a name match alone, because && skips the increment otherwise. For "Panel[1]"
  // the first Panel compares 0 with 1, the second matches.
  for (SceneObject* candidate : candidates)
    if (candidate->Name() == step.name && seen++ == step.index) return candidate;
  // A name that itself contains "[k]" literally: the last of that name, as a lookup by name finds.
  SceneObject* literal = nullptr;
  for (SceneObject* candidate : candidates)
    if (candidate->Name() == part) literal = candidate;
  return literal;
}

SceneObject* FindBelow(const SceneObject& from, std::string_view path) {
  SceneObject* at = const_cast<SceneObject*>(&from);
  // A missing step ends the walk with nullptr; an empty rest ends it at the object reached.
  while (at && !path.empty()) {
    const auto [first, rest] = SplitFirst(path);
    at = FindStep(at->Children(), first);
    path = rest;
  }
  return at;
}

SceneObject* FindByPath(const std::vector<SceneObject*>& roots, std::string_view path) {
  const auto [first, rest] = SplitFirst(path);
  SceneObject* root = FindStep(roots, first);
  return root ? FindBelow(*root, rest) : nullptr;
}

std::string PathOf(const SceneObject& object) {
  std::string path;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    // A root has no parent to list its siblings, so its index is counted among the live roots.
    const std::string step = o->Parent() ? StepOf(*o, o->Parent()->Children()) : StepOf(*o, World::Get().LiveRoots());
    path = path.empty() ? step : step + "/" + path;
  }
  return path;
}

}  // namespace pd::engine
