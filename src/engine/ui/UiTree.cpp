#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/World.h"

namespace pd::engine {
namespace {

struct GroupState {
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;
};

GroupState WithGroupsOf(const SceneObject& object, GroupState state) {
  for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (!group->Enabled()) continue;
    state.alpha *= group->alpha;
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    state.interactable = state.interactable && group->interactable;
  }
  return state;
}

UiNode MakeNode(SceneObject& object, const CanvasPose& pose, const GroupState& groups) {
  return UiNode{&object, CanvasRect{pose, UiSizeOf(object)}, groups.alpha, groups.blocksRaycasts, groups.interactable};
}

bool Shown(const SceneObject& object) { return object.ActiveSelf() && !object.IsDestroyPending(); }

void CollectSubtree(SceneObject& object, const CanvasPose& pose, GroupState groups, std::vector<UiNode>& out) {
  if (!Shown(object)) return;
  groups = WithGroupsOf(object, groups);
  out.push_back(MakeNode(object, pose, groups));
  for (SceneObject* child : object.Children()) CollectSubtree(*child, pose.Child(child->GetTransform()), groups, out);
}

void FindRootCanvases(SceneObject& object, std::vector<std::pair<SceneObject*, const Canvas*>>& out) {
  if (!Shown(object)) return;
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    if (canvas->Enabled()) out.emplace_back(&object, canvas);
    return;  // canvases inside a canvas are part of it
  }
  for (SceneObject* child : object.Children()) FindRootCanvases(*child, out);
}

}  // namespace

std::vector<UiNode> CollectUiNodes() {
  std::vector<UiNode> nodes;
  if (!World::Exists()) return nodes;
  std::vector<std::pair<SceneObject*, const Canvas*>> canvases;
  for (SceneObject* root : World::Get().LiveRoots()) FindRootCanvases(*root, canvases);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a.second->sortingOrder < b.second->sortingOrder; });
  for (const auto& [object, canvas] : canvases) CollectSubtree(*object, CanvasPose{}, GroupState{}, nodes);
  return nodes;
}

std::optional<UiNode> LocateUiNode(const SceneObject& object) {
  if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return std::nullopt;
  const Canvas* canvas = RootCanvasOf(object);
  if (!canvas || !canvas->Enabled()) return std::nullopt;
  // From the canvas object down to `object`; nodes hand out their objects as CollectUiNodes does.
  std::vector<SceneObject*> chain;
  for (SceneObject* o = const_cast<SceneObject*>(&object);; o = o->Parent()) {
    chain.push_back(o);
    if (o == &canvas->Object()) break;
  }
  std::reverse(chain.begin(), chain.end());
  CanvasPose pose{};
  GroupState groups{};
  for (size_t i = 0; i < chain.size(); ++i) {
    if (i > 0) pose = pose.Child(chain[i]->GetTransform());
    groups = WithGroupsOf(*chain[i], groups);
  }
  return MakeNode(*chain.back(), pose, groups);
}

Canvas* RootCanvasOf(const SceneObject& object) {
  Canvas* outermost = nullptr;
  for (const SceneObject* o = &object; o; o = o->Parent())
    if (Canvas* canvas = o->GetComponent<Canvas>()) outermost = canvas;
  return outermost;
}

bool GroupsInteractable(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent())
    for (const CanvasGroup* group : o->GetComponents<CanvasGroup>())
      if (group->Enabled() && !group->interactable) return false;
  return true;
}

Vec2 UiSizeOf(const SceneObject& object) {
  const UiRect* rect = object.GetComponent<UiRect>();
  return rect ? rect->size : UiRect::kDefaultSize;
}

}  // namespace pd::engine
