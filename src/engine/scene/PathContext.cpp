/*
 * Turns a JSON reference into an object pointer and an object back into JSON, with null standing
 * for no object both ways. A string is looked up as a path, and one that matches nothing throws
 * FieldError instead of giving null.
 */
#include "engine/scene/PathContext.h"

#include "engine/core/ObjectPaths.h"
#include "engine/scene/TemplateStore.h"
#include "platform/FieldCodecs.h"

namespace pd::engine {

SceneObject* PathContext::ResolveObject(const Json& ref) const {
  if (ref.is_null()) return nullptr;
  if (ref.is_object() && ref.contains("template")) {
    if (!ref["template"].is_string()) throw FieldError("expected {\"template\": NAME}");
    return &TemplateStore::Instance().Get(ref["template"].get<std::string>());
  }
  if (!ref.is_string()) throw FieldError("expected an object path or {\"template\": NAME}, got " + ref.dump());
  const std::string path = ref.get<std::string>();
  // With a template root set, the other roots are not consulted, so a path cannot lead out of the
  // template.
  if (self_) {
    if (path == ".") return self_;
    if (SceneObject* o = FindBelow(*self_, path)) return o;
    throw FieldError("no object '" + path + "' in this template");
  }
  // The roots are asked for at each lookup, so objects added since this context was made are
  // found.
  if (SceneObject* o = FindByPath(roots_(), path)) return o;
  throw FieldError("no object at path '" + path + "'");
}

Json PathContext::DescribeObject(const SceneObject* object) const {
  if (!object) return nullptr;
  if (object->IsTemplate()) {
    const SceneObject& root = object->Root();
    const std::string name = TemplateStore::Instance().NameOf(&root);
    if (&root == object) return Json{{"template", name}};
    return Json{{"template", name}, {"path", PathOf(*object)}};
  }
  return PathOf(*object);
}

}  // namespace pd::engine
