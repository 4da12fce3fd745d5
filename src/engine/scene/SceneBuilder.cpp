#include "engine/scene/SceneBuilder.h"

#include <charconv>
#include <map>

#include "engine/core/World.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/TemplateStore.h"
#include "platform/Layers.h"

namespace pd::engine {

using nlohmann::json;

namespace {
constexpr int kMaxExtendsDepth = 8;

std::pair<std::string_view, int> SplitIndex(std::string_view part) {
  if (part.size() > 3 && part.back() == ']') {
    const size_t open = part.rfind('[');
    if (open != std::string_view::npos) {
      int k = 0;
      const auto digits = part.substr(open + 1, part.size() - open - 2);
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
      if (ec == std::errc{} && end == digits.data() + digits.size()) return {part.substr(0, open), k};
    }
  }
  return {part, 0};
}

Vec3 ReadVec3(const json& j, Vec3 fallbackZ) {
  Vec3 v{};
  struct None : FieldContext {
    SceneObject* ResolveObject(const Json&) const override { return nullptr; }
    Json DescribeObject(const SceneObject*) const override { return nullptr; }
  } ctx;
  FieldCodec<Vec3>::Read(v, j, ctx);
  if (j.size() == 2) v.z = fallbackZ.z;
  return v;
}
}  // namespace

std::string PathOf(const SceneObject& object) {
  std::string path;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    std::string part = o->Name();
    const std::vector<SceneObject*>* siblings = o->Parent() ? &o->Parent()->Children() : nullptr;
    std::vector<SceneObject*> roots;
    if (!siblings) {
      roots = World::Get().LiveRoots();
      siblings = &roots;
    }
    int index = 0, same = 0;
    for (const SceneObject* s : *siblings) {
      if (s->Name() != o->Name()) continue;
      if (s == o) index = same;
      ++same;
    }
    if (same > 1) part += "[" + std::to_string(index) + "]";
    path = path.empty() ? part : part + "/" + path;
  }
  return path;
}

SceneObject* FindByPath(const std::vector<SceneObject*>& roots, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  auto [name, index] = SplitIndex(first);
  SceneObject* root = nullptr;
  int seen = 0;
  for (SceneObject* r : roots)
    if (r->Name() == name && seen++ == index) {
      root = r;
      break;
    }
  if (!root)
    for (SceneObject* r : roots)
      if (r->Name() == first) root = r;
  if (!root) return nullptr;
  return rest.empty() ? root : root->FindChild(rest);
}

SceneObject* PathContext::ResolveObject(const Json& ref) const {
  if (ref.is_null()) return nullptr;
  if (ref.is_object() && ref.contains("template")) {
    if (!ref["template"].is_string()) throw FieldError("expected {\"template\": NAME}");
    return &TemplateStore::Instance().Get(ref["template"].get<std::string>());
  }
  if (!ref.is_string()) throw FieldError("expected an object path or {\"template\": NAME}, got " + ref.dump());
  const std::string path = ref.get<std::string>();
  if (self_) {
    if (path == ".") return self_;
    if (SceneObject* o = self_->FindChild(path)) return o;
    throw FieldError("no object '" + path + "' in this template");
  }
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

// ---- building -----------------------------------------------------------------------------

SceneBuilder::SceneBuilder(World& world, TemplateStore& templates, std::string file, int sceneId)
    : world_(world), templates_(templates), file_(std::move(file)), sceneId_(sceneId) {}

void SceneBuilder::Fail(const std::string& place, const std::string& what) const {
  throw ContentError(file_, place, what);
}

void SceneBuilder::BuildScene(const json& doc) {
  BuildDocument(doc, file_, 0);
  ApplyPendingFields();
}

SceneObject& SceneBuilder::BuildTemplate(const json& object) {
  SceneObject& root = BuildObject(object, nullptr, "");
  templateRoot_ = &root;
  ApplyPendingFields();
  return root;
}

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
    settings_.merge_patch(doc["settings"]);
  }
  if (doc.contains("objects")) {
    const json& objects = doc["objects"];
    if (!objects.is_array()) Fail("/objects", "expected a list of objects");
    for (size_t i = 0; i < objects.size(); ++i)
      roots_.push_back(&BuildObject(objects[i], nullptr, "/objects/" + std::to_string(i)));
  }
  if (doc.contains("overrides")) {
    const json& overrides = doc["overrides"];
    if (!overrides.is_array()) Fail("/overrides", "expected a list of overrides");
    // Overrides name objects that must exist already: apply the fields gathered so far first.
    ApplyPendingFields();
    for (size_t i = 0; i < overrides.size(); ++i) ApplyOverride(overrides[i], "/overrides/" + std::to_string(i));
  }
  ApplyPendingFields();
  file_ = savedFile;
}

SceneObject& SceneBuilder::BuildObject(const json& spec, SceneObject* parent, const std::string& place) {
  if (!spec.is_object()) Fail(place, "expected an object {\"name\": ...}");
  SceneObject* object = nullptr;
  if (spec.contains("template")) {
    if (!spec["template"].is_string()) Fail(place + "/template", "expected a template name");
    SceneObject* original = nullptr;
    try {
      original = &templates_.Get(spec["template"].get<std::string>());
    } catch (const ContentError& e) {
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

void SceneBuilder::ApplyObjectKeys(SceneObject& object, const json& spec, const std::string& place) {
  static const std::vector<std::string> known = {"name", "tag",        "layer",    "active",   "position", "scale",
                                                 "rotation", "template", "components", "children", "path"};
  for (auto it = spec.begin(); it != spec.end(); ++it)
    if (std::find(known.begin(), known.end(), it.key()) == known.end())
      Fail(place + "/" + it.key(), "unknown key; an object takes name, tag, layer, active, position, scale, "
                                   "rotation, template, components, children");
  try {
    if (spec.contains("name") && !spec.contains("path")) object.SetName(spec["name"].get<std::string>());
    if (spec.contains("tag")) object.SetTag(spec.at("tag").get<std::string>());
    if (spec.contains("layer")) {
      const std::string layer = spec["layer"].get<std::string>();
      const int index = Layers::IndexOf(layer);
      if (index < 0) Fail(place + "/layer", "no layer named '" + layer + "' in build.json");
      object.SetLayer(index);
    }
    if (spec.contains("active")) ObjectAccess::SetActiveSelfQuietly(object, spec["active"].get<bool>());
    Transform& t = object.GetTransform();
    if (spec.contains("position")) t.SetLocalPosition(ReadVec3(spec["position"], t.LocalPosition()));
    if (spec.contains("scale")) t.SetLocalScale(ReadVec3(spec["scale"], t.LocalScale()));
    if (spec.contains("rotation")) t.SetLocalRotation(spec["rotation"].get<float>());
  } catch (const json::exception& e) {
    Fail(place, std::string("bad object value: ") + e.what());
  } catch (const FieldError& e) {
    Fail(place, e.what());
  }
  if (spec.contains("components")) ApplyComponents(object, spec["components"], place + "/components");
  if (spec.contains("children")) {
    const json& children = spec["children"];
    if (!children.is_array()) Fail(place + "/children", "expected a list of objects");
    for (size_t i = 0; i < children.size(); ++i)
      BuildObject(children[i], &object, place + "/children/" + std::to_string(i));
  }
}

namespace {
// The n-th component (from 0) on the object that answers to the type name, or nullptr.
Component* NthComponentNamed(const SceneObject& object, const std::string& typeName, int n) {
  for (const auto& c : object.Components())
    for (const ComponentType* t = &c->Type(); t; t = t->base)
      if (t->name == typeName) {
        if (n-- == 0) return c.get();
        break;
      }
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
    if (!component) {
      if (!type->create) Fail(at + "/type", "component type '" + typeName + "' cannot be made from a file");
      auto made = type->create();
      component = made.get();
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
      pending_.push_back(PendingField{component, field, it.value(), at + "/" + it.key()});
    }
  }
}

void SceneBuilder::ApplyOverride(const json& spec, const std::string& place) {
  if (!spec.is_object() || !spec.contains("path") || !spec["path"].is_string())
    Fail(place, "expected an override {\"path\": OBJECT, ...}");
  const std::string path = spec["path"].get<std::string>();
  SceneObject* object = FindByPath(roots_, path);
  if (!object) Fail(place + "/path", "no object at path '" + path + "'");
  json keys = spec;
  if (keys.contains("name")) {
    object->SetName(keys["name"].get<std::string>());
    keys.erase("name");
  }
  ApplyObjectKeys(*object, keys, place);
}

void SceneBuilder::ApplyPendingFields() {
  std::vector<PendingField> batch;
  batch.swap(pending_);
  SceneObject* self = templateRoot_;
  const int sceneId = sceneId_;
  World& world = world_;
  const std::vector<SceneObject*> roots = roots_;
  PathContext ctx(
      [&world, sceneId, roots]() {
        std::vector<SceneObject*> out = roots;
        for (SceneObject* r : world.Roots())
          if (r->SceneId() == World::kSurvivorScene) out.push_back(r);
        (void)sceneId;
        return out;
      },
      nullptr);
  for (PendingField& p : batch) {
    SceneObject* scope = self ? self : nullptr;
    if (!scope && sceneId_ == World::kTemplateScene) scope = const_cast<SceneObject*>(&p.component->Object().Root());
    PathContext templateCtx([] { return std::vector<SceneObject*>{}; }, scope);
    const FieldContext& use = scope ? static_cast<const FieldContext&>(templateCtx) : ctx;
    try {
      p.field->set(*p.component, p.value, use);
    } catch (const FieldError& e) {
      Fail(p.place, e.what());
    } catch (const ContentError& e) {
      Fail(p.place, e.what());
    } catch (const json::exception& e) {
      Fail(p.place, e.what());
    }
  }
}

// ---- templates ----------------------------------------------------------------------------

TemplateStore& TemplateStore::Instance() {
  static TemplateStore store;
  return store;
}

SceneObject& TemplateStore::Get(const std::string& name) {
  auto it = byName_.find(name);
  if (it != byName_.end() && it->second) return *it->second;
  const std::string file = "templates/" + name + ".json";
  if (std::find(loading_.begin(), loading_.end(), name) != loading_.end())
    throw ContentError(file, "", "template '" + name + "' contains itself");
  loading_.push_back(name);
  try {
    const json doc = ReadContentJson(file);
    SceneBuilder builder(World::Get(), *this, file, World::kTemplateScene);
    SceneObject& root = builder.BuildTemplate(doc);
    loading_.pop_back();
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
