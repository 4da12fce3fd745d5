#pragma once
// The world of scene objects: copies of templates, removal, objects that survive scene loads,
// finding objects and behaviours.
#include <string_view>
#include <vector>

#include "platform/SceneObject.h"

namespace pd {

/// Copies `original` (a template or a scene object) with its components' current field
/// values into the active scene; references inside the original point inside the copy.
/// The copy is named after the original followed by "(Clone)"; it wakes at once when active.
SceneObject& Instantiate(const SceneObject& original);
/// The same, placed at a world position and rotation (degrees about z).
SceneObject& Instantiate(const SceneObject& original, Vec3 position, float rotation);
/// The same, as a child of `parent` (local values kept from the original).
SceneObject& Instantiate(const SceneObject& original, SceneObject& parent);

/// Removes the object and its children at the end of the frame (disable and destroy hooks
/// run then). A pending removal is skipped by finds.
void Destroy(SceneObject& object);
/// Moves a root object to the run-wide root, so it survives scene loads.
void KeepAcrossScenes(SceneObject& object);

/// Makes a new empty object at the root of the active scene.
SceneObject& CreateObject(std::string name);

/// The first active object with the tag, or nullptr.
SceneObject* FindWithTag(std::string_view tag);
std::vector<SceneObject*> FindAllWithTag(std::string_view tag);
/// The first active object with the name, or nullptr (a path "a/b" names a descendant).
SceneObject* FindByName(std::string_view name);
/// Every root object of the loaded scenes, the run-wide root included.
std::vector<SceneObject*> RootObjects();

namespace detail {
std::vector<Component*> FindComponents(bool (*match)(const Component&), bool includeInactive);
}
/// Every component of type T in the loaded scenes (active objects unless asked).
template <class T>
std::vector<T*> FindAllOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Component* c : detail::FindComponents([](const Component& x) { return ComponentCast<T>(&x) != nullptr; },
                                              includeInactive))
    out.push_back(static_cast<T*>(c));
  return out;
}
/// The one component of type T in the loaded scenes, or nullptr.
template <class T>
T* FindOfType(bool includeInactive = false) {
  auto all = FindAllOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

}  // namespace pd
