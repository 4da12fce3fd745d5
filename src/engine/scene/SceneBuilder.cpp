/*
 * Turns scene and template JSON into objects in a World, in two phases. Objects, their own keys
 * and their components are made while the document is walked; component fields are only queued in
 * pending_ and set afterwards, so a reference may name an object that stands further down. Scenes
 * enter through BuildScene and may extend one another, templates through BuildTemplate, and both
 * build their objects with BuildObject and ApplyObjectKeys. Faults leave through Fail as a
 * ContentError made of file_ and a JSON pointer, so file_ has to name the document whose values
 * are being handled.
 */
#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <map>

#include "engine/core/ObjectPaths.h"
#include "engine/core/TransformLimits.h"
#include "engine/core/World.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/PathContext.h"
#include "engine/scene/SceneSettings.h"
#include "engine/scene/TemplateStore.h"
#include "platform/FieldCodecs.h"
#include "platform/Layers.h"
#include "platform/Physics2D.h"

namespace pd::engine {

using nlohmann::json;

namespace {

// Asked by type name, so building scenes needs no physics code (the fuzz target of scene
// files links the builder alone).
bool HasCollider(const SceneObject& object) {
  return std::any_of(object.Components().begin(), object.Components().end(),
                     [](const auto& c) { return c->Type().Answers(Collider2D::kTypeName); });
}
// The scene asked for has depth 0, so a chain of nine documents loads and a tenth is refused. A
// scene that extends itself ends in that error instead of recursing without end.
constexpr int kMaxExtendsDepth = 8;

// Object keys hold plain values, never references.
struct NoReferences : FieldContext {
  SceneObject* ResolveObject(const Json&) const override { return nullptr; }
  Json DescribeObject(const SceneObject*) const override { return nullptr; }
};

// A value of two elements says nothing about z, so z is taken from `fallbackZ`: [3, 4] on an
// object at z 5 gives 3, 4, 5. Callers pass the object's present value, which keeps the z that
// came with a template.
Vec3 ReadVec3(const json& j, Vec3 fallbackZ) {
  Vec3 v{};
  FieldCodec<Vec3>::Read(v, j, NoReferences());
  if (j.size() == 2) v.z = fallbackZ.z;
  return v;
}

std::string OutOfRange(const json& value, const std::string& range) {
  return value.dump() + " is out of range: expected " + range;
}
}  // namespace

SceneBuilder::SceneBuilder(World& world, TemplateStore& templates, std::string file, int sceneId)
    : world_(world), templates_(templates), file_(std::move(file)), sceneId_(sceneId) {}

// Does not return, so callers use the value they checked right after it, without an else.
void SceneBuilder::Fail(const std::string& place, const std::string& what) const {
  throw ContentError(file_, place, what);
}

void SceneBuilder::BuildScene(const json& doc) {
  BuildDocument(doc, file_, 0);
  ApplyPendingFields();
}

// The root's place is the empty pointer, so places in errors start at the template object itself.
// templateRoot_ has to be set before the queued fields are applied, because their references are
// read from that root.
SceneObject& SceneBuilder::BuildTemplate(const json& object) {
  SceneObject& root = BuildObject(object, nullptr, "");
  templateRoot_ = &root;
  ApplyPendingFields();
  return root;
}

// The base scene is built in full first, then this document's settings, objects and overrides, so
// each step can change what the earlier ones left. The base's fields are set before this
// document's objects exist, so its references are resolved without them.
void SceneBuilder::BuildDocument(const json& doc, const std::string& file, int depth) {
  const std::string savedFile = file_;
  file_ = file;
  if (!doc.is_object()) Fail("", "expected a scene object {\"objects\": [...]}");
  if (doc.contains("extends")) {
    if (!doc["extends"].is_string()) Fail("/extends", "expected the name of a scene file");
    if (depth >= kMaxExtendsDepth) Fail("/extends", "scenes extend each other too deeply (a cycle?)");
    const std::string base = "scenes/" + doc["extends"].get<std::string>() + ".json";
    BuildDocument(ReadContentJson(base), base, depth + 1);
    file_ = file;
  }
  if (doc.contains("settings")) {
    if (!doc["settings"].is_object()) Fail("/settings", "expected an object of settings");
    if (const auto fault = FindBadEngineSetting(doc["settings"])) Fail(fault->place, fault->what);
    // A merge patch goes key by key into nested objects, while a list replaces the old one whole
    // and null removes a key: {"a": {"x": 1, "y": 2}} patched with {"a": {"y": 3}} keeps x at 1
    // and sets y to 3.
    settings_.merge_patch(doc["settings"]);
  }
  if (doc.contains("objects")) {
    const json& objects = doc["objects"];
    if (!objects.is_array()) Fail("/objects", "expected a list of objects");
    // roots_ also holds the roots of the scenes this one extends, which is how overrides and
    // references reach them.
    for (size_t i = 0; i < objects.size(); ++i)
      roots_.push_back(&BuildObject(objects[i], nullptr, "/objects/" + std::to_string(i)));
  }
  if (doc.contains("overrides")) {
    const json& overrides = doc["overrides"];
    if (!overrides.is_array()) Fail("/overrides", "expected a list of overrides");
    // Overrides name objects that must exist already: apply the fields gathered so far first.
    ApplyPendingFields();
    // Keys such as position take effect at once, but component fields are queued again; when two
    // overrides set the same field, the later one is applied last and wins.
    for (size_t i = 0; i < overrides.size(); ++i) ApplyOverride(overrides[i], "/overrides/" + std::to_string(i));
  }
  // Has to come before file_ is put back: a bad field value is noticed only here, and the error
  // must name the file that holds it.
  ApplyPendingFields();
  file_ = savedFile;
}

// A null `parent` makes a root. With a template the name is optional, since the copy brings its
// own, and the remaining keys of `spec` then change the copy, not the template.
SceneObject& SceneBuilder::BuildObject(const json& spec, SceneObject* parent, const std::string& place) {
  if (!spec.is_object()) Fail(place, "expected an object {\"name\": ...}");
  SceneObject* object = nullptr;
  if (spec.contains("template")) {
    if (!spec["template"].is_string()) Fail(place + "/template", "expected a template name");
    SceneObject* original = nullptr;
    try {
      original = &templates_.Get(spec["template"].get<std::string>());
    } catch (const ContentError& e) {
      // The inner message already carries its own file and place, so the new error shows both the
      // entry that asked for the template and the fault behind it.
      Fail(place + "/template", e.what());
    }
    object = &world_.Copy(*original, parent, sceneId_);
  } else {
    if (!spec.contains("name") || !spec["name"].is_string()) Fail(place + "/name", "expected the object's name");
    object = &world_.NewObject(spec["name"].get<std::string>(), sceneId_, parent);
  }
  ApplyObjectKeys(*object, spec, place);
  return *object;
}

// Serves new objects, template copies and changes to existing objects alike, so a key that is
// absent leaves the present value alone. Components come before the collider check, which needs
// them, and children come last.
void SceneBuilder::ApplyObjectKeys(SceneObject& object, const json& spec, const std::string& place) {
  static const std::vector<std::string> known = {"name", "tag",        "layer",    "active",   "position", "scale",
                                                 "rotation", "template", "components", "children", "path"};
  // Runs before anything is set, so a misspelt key is an error and not a value that silently has
  // no effect.
  for (auto it = spec.begin(); it != spec.end(); ++it)
    if (std::find(known.begin(), known.end(), it.key()) == known.end())
      Fail(place + "/" + it.key(), "unknown key; an object takes name, tag, layer, active, position, scale, "
                                   "rotation, template, components, children");
  std::string key;  // the key being read, for the error's place
  // A value of the wrong type throws from within the JSON library or the codec, which don't know
  // the place; `key` supplies it. A number as the layer of the first object is reported at
  // /objects/0/layer.
  try {
    key = "/name";
    if (spec.contains("name") && !spec.contains("path")) object.SetName(spec["name"].get<std::string>());
    key = "/tag";
    if (spec.contains("tag")) object.SetTag(spec.at("tag").get<std::string>());
    key = "/layer";
    if (spec.contains("layer")) {
      const std::string layer = spec["layer"].get<std::string>();
      const int index = Layers::IndexOf(layer);
      if (index < 0) Fail(place + key, "no layer named '" + layer + "' in build.json");
      object.SetLayer(index);
    }
    key = "/active";
    if (spec.contains("active")) ObjectAccess::SetActiveSelfQuietly(object, spec["active"].get<bool>());
    Transform& t = object.GetTransform();
    key = "/position";
    if (spec.contains("position")) {
      const Vec3 position = ReadVec3(spec["position"], t.LocalPosition());
      if (!UsablePosition(position)) Fail(place + key, OutOfRange(spec["position"], PositionRange()));
      t.SetLocalPosition(position);
    }
    key = "/scale";
    if (spec.contains("scale")) {
      const Vec3 scale = ReadVec3(spec["scale"], t.LocalScale());
      if (!UsableScale(scale)) Fail(place + key, OutOfRange(spec["scale"], ScaleRange()));
      t.SetLocalScale(scale);
    }
    key = "/rotation";
    if (spec.contains("rotation")) {
      float degrees = 0.0f;
      FieldCodec<float>::Read(degrees, spec["rotation"], NoReferences());
      t.SetLocalRotation(degrees);
    }
  } catch (const json::exception& e) {
    Fail(place + key, std::string("bad object value: ") + e.what());
  } catch (const FieldError& e) {
    Fail(place + key, e.what());
  }
  if (spec.contains("components")) ApplyComponents(object, spec["components"], place + "/components");
  // A collision shape scaled to nothing has no physics (a sprite may grow in from zero).
  const Vec3 worldScale = object.GetTransform().LossyScale();
  // Checked whichever keys were given, so an override that only changes the scale of an object
  // with a collider is held to the range too. The world scale is used, so the parents' scales
  // count.
  if (HasCollider(object) && !UsableShapeScale(worldScale))
    Fail(place + "/scale", "the object's scale " + FieldCodec<Vec3>::Write(worldScale, NoReferences()).dump() +
                               " is out of range: expected " + ShapeScaleRange());
  if (spec.contains("children")) {
    const json& children = spec["children"];
    if (!children.is_array()) Fail(place + "/children", "expected a list of objects");
    for (size_t i = 0; i < children.size(); ++i) {
      const std::string at = place + "/children/" + std::to_string(i);
      // An entry without a path makes a new child, even if the template brought one of the same
      // name.
      if (children[i].is_object() && children[i].contains("path"))
        ChangeChild(object, children[i], at);
      else
        BuildObject(children[i], &object, at);
    }
  }
}

// A child entry with a "path" changes a child the object has already (from its template) in
// place: a template that builds on another sets what differs deep inside it.
void SceneBuilder::ChangeChild(SceneObject& object, const json& spec, const std::string& place) {
  if (!spec["path"].is_string())
    Fail(place + "/path", "expected the path of a child, e.g. \"Shadow\" or \"Bouncer/Halo\"");
  const std::string path = spec["path"].get<std::string>();
  SceneObject* child = object.FindChild(path);
  if (!child) Fail(place + "/path", "no child at path '" + path + "' below '" + object.Name() + "'");
  ChangeObject(*child, spec, place);
}

// Both callers have checked that `spec` has a "path", and ApplyObjectKeys leaves the name alone in
// that case, so a new name is set here. It works on a copy because the key is then taken out.
void SceneBuilder::ChangeObject(SceneObject& object, const json& spec, const std::string& place) {
  json keys = spec;
  if (keys.contains("name")) {
    if (!keys["name"].is_string()) Fail(place + "/name", "expected the object's name");
    object.SetName(keys["name"].get<std::string>());
    keys.erase("name");
  }
  ApplyObjectKeys(object, keys, place);
}

namespace {
// The n-th component (from 0) on the object that answers to the type name, or nullptr.
Component* NthComponentNamed(const SceneObject& object, const std::string& typeName, int n) {
  // The count goes down only on a match, as && stops at the first false: with n = 1 the first
  // match lowers it to 0 and the second is returned.
  for (const auto& c : object.Components())
    if (c->Type().Answers(typeName) && n-- == 0) return c.get();
  return nullptr;
}
}  // namespace

void SceneBuilder::ApplyComponents(SceneObject& object, const json& list, const std::string& place) {
  if (!list.is_array()) Fail(place, "expected a list of components");
  std::map<std::string, int> seen;  // entries of each type so far in this list
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = place + "/" + std::to_string(i);
    const json& spec = list[i];
    if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string())
      Fail(at, "expected a component {\"type\": NAME, fields...}");
    const std::string typeName = spec["type"].get<std::string>();
    const ComponentType* type = FindType(typeName);
    if (!type) Fail(at + "/type", "no component type named '" + typeName + "'");
    // The k-th entry of a type takes its values into the k-th component of that type already
    // on the object (from a template); further entries make new ones (several audio sources).
    Component* component = NthComponentNamed(object, typeName, seen[typeName]++);
    // With one such component on the object and three entries in the list, the first entry changes
    // it and the other two each append their own.
    if (!component) {
      if (!type->create) Fail(at + "/type", "component type '" + typeName + "' cannot be made from a file");
      auto made = type->create();
      component = made.get();
      // From here the object's list owns the component; the raw pointer taken before the move
      // still points at it and goes into the queue below.
      ObjectAccess::ComponentsOf(object).push_back(std::move(made));
      ComponentAccess::ObjectOf(*component) = &object;
    }
    for (auto it = spec.begin(); it != spec.end(); ++it) {
      if (it.key() == "type") continue;
      if (it.key() == "enabled") {
        if (!it.value().is_boolean()) Fail(at + "/enabled", "expected true or false");
        ComponentAccess::SetEnabledQuietly(*component, it.value().get<bool>());
        continue;
      }
      const FieldInfo* field = component->Type().FindField(it.key());
      if (!field || !field->set) {
        std::string names;
        for (const std::string& n : component->Type().FieldNames()) names += (names.empty() ? "" : ", ") + n;
        Fail(at + "/" + it.key(), "no writable field '" + it.key() + "' in " + typeName + " (fields: " + names + ")");
      }
      // The field's name is checked at once, its value only when ApplyPendingFields sets it. The
      // place travels along so that a late error can still point at the entry.
      pending_.push_back(PendingField{component, field, it.value(), at + "/" + it.key()});
    }
  }
}

// The path is looked up among the scene's own roots, base scenes included; objects that survive
// scene loads can be referred to but not overridden.
void SceneBuilder::ApplyOverride(const json& spec, const std::string& place) {
  if (!spec.is_object() || !spec.contains("path") || !spec["path"].is_string())
    Fail(place, "expected an override {\"path\": OBJECT, ...}");
  const std::string path = spec["path"].get<std::string>();
  SceneObject* object = FindByPath(roots_, path);
  if (!object) Fail(place + "/path", "no object at path '" + path + "'");
  ChangeObject(*object, spec, place);
}

std::vector<SceneObject*> SceneBuilder::ReferableRoots() const {
  std::vector<SceneObject*> roots = roots_;
  for (SceneObject* r : world_.Roots())
    if (r->SceneId() == World::kSurvivorScene) roots.push_back(r);
  return roots;
}

// The queue is emptied before the first setter runs, so a later call doesn't set the same fields
// again. Fields are set in the order they were queued; the first fault throws and leaves the rest
// of the batch unset.
void SceneBuilder::ApplyPendingFields() {
  std::vector<PendingField> batch;
  batch.swap(pending_);
  // A template's references are paths from its root; a scene's, from its roots and the
  // objects that survive scene loads.
  const PathContext references([this] { return ReferableRoots(); }, templateRoot_);
  for (PendingField& p : batch) {
    try {
      p.field->set(*p.component, p.value, references);
    } catch (const FieldError& e) {
      Fail(p.place, e.what());
    } catch (const ContentError& e) {
      Fail(p.place, e.what());
    } catch (const json::exception& e) {
      Fail(p.place, e.what());
    }
  }
}

}  // namespace pd::engine
