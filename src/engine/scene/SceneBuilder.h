#pragma once
// Builds scene objects from the JSON of a scene or template file.
//
// A scene file: {"extends": BASE (optional, another scene file), "settings": {...},
//   "objects": [OBJECT...], "overrides": [{"path": P, ...OBJECT keys...}]}.
// OBJECT: {"name", "tag", "layer" (a name), "active", "position" (local [x,y,z]),
//   "scale", "rotation" (degrees), "template": NAME (start from a copy of a template),
//   "components": [{"type": T, "enabled": bool, FIELD: VALUE...}], "children": [OBJECT...]}.
// With "template", the k-th component entry of a type fills the k-th such component of the
// copy, and a child entry with "path" (a path below the copy, "Bouncer/Halo") changes that
// child in place; other entries add components and children. So a template file may build on
// another: {"template": "PointsBase", "name": "PointsStar", ...what differs...}.
// References are paths from the scene's roots ("Canvas/Panel"), in a template file from its
// root ("." is the root), or {"template": NAME}.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/FieldCodecs.h"
#include "platform/SceneObject.h"

namespace pd::engine {

class World;
class TemplateStore;

class SceneBuilder {
 public:
  /// `file` names the content file in errors; `sceneId` 0 builds a template.
  SceneBuilder(World& world, TemplateStore& templates, std::string file, int sceneId);

  /// Builds every object of a scene document, "extends" first. Throws ContentError.
  void BuildScene(const nlohmann::json& doc);
  /// Builds one object tree (a template file's root). Throws ContentError.
  SceneObject& BuildTemplate(const nlohmann::json& object);
  /// The scene's settings, base first and overridden by the file's own.
  const nlohmann::json& Settings() const { return settings_; }

 private:
  struct PendingField {
    Component* component;
    const FieldInfo* field;
    nlohmann::json value;
    std::string place;
  };
  void BuildDocument(const nlohmann::json& doc, const std::string& file, int depth);
  SceneObject& BuildObject(const nlohmann::json& spec, SceneObject* parent, const std::string& place);
  void ApplyObjectKeys(SceneObject& object, const nlohmann::json& spec, const std::string& place);
  void ApplyComponents(SceneObject& object, const nlohmann::json& list, const std::string& place);
  void ApplyOverride(const nlohmann::json& spec, const std::string& place);
  void ChangeChild(SceneObject& object, const nlohmann::json& spec, const std::string& place);
  void ChangeObject(SceneObject& object, const nlohmann::json& spec, const std::string& place);
  std::vector<SceneObject*> ReferableRoots() const;
  void ApplyPendingFields();
  [[noreturn]] void Fail(const std::string& place, const std::string& what) const;

  World& world_;
  TemplateStore& templates_;
  std::string file_;
  int sceneId_;
  SceneObject* templateRoot_ = nullptr;
  std::vector<SceneObject*> roots_;
  std::vector<PendingField> pending_;
  nlohmann::json settings_ = nlohmann::json::object();
};

}  // namespace pd::engine
