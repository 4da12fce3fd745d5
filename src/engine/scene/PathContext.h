#pragma once
// References in fields, written as object paths: how scene files, template files and the
// automation protocol read and show a reference to another object.
#include <functional>
#include <vector>

#include "platform/FieldCodecs.h"
#include "platform/SceneObject.h"

namespace pd::engine {

/// Resolves references as paths from a set of roots, or from a template's root, and
/// {"template": NAME} as the template itself.
class PathContext : public FieldContext {
 public:
  /// `roots` are searched by the path's first name; `self` answers "." (a template's root)
  /// and, when set, every path is read below it.
  PathContext(std::function<std::vector<SceneObject*>()> roots, SceneObject* self = nullptr)
      : roots_(std::move(roots)), self_(self) {}
  SceneObject* ResolveObject(const Json& ref) const override;
  Json DescribeObject(const SceneObject* object) const override;

 private:
  std::function<std::vector<SceneObject*>()> roots_;
  SceneObject* self_;
};

}  // namespace pd::engine
