#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "engine/core/ObjectRecord.h"
#include "engine/core/TreeList.h"
#include "engine/core/World.h"
#include "engine/ui/UiAnchor.h"
#include "platform/UiButton.h"
#include "platform/UiImage.h"
#include "platform/UiPicture.h"
#include "platform/UiScrollbar.h"
#include "platform/UiText.h"

namespace pd::engine {
namespace {

struct GroupState {
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;
};

// What one enabled CanvasGroup makes of a GroupState or a UiNode (they share the fields).
template <class State>
void ApplyGroup(const CanvasGroup& group, State& state) {
  if (!group.Enabled()) return;
  state.alpha *= group.alpha;
  state.blocksRaycasts = state.blocksRaycasts && group.blocksRaycasts;
  state.interactable = state.interactable && group.interactable;
}

GroupState WithGroupsOf(const SceneObject& object, GroupState state) {
  for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) ApplyGroup(*group, state);
  return state;
}

UiNode MakeNode(SceneObject& object, const CanvasPose& pose, const GroupState& groups) {
  UiNode node{&object, CanvasRect{pose, UiSizeOf(object)}, groups.alpha, groups.blocksRaycasts, groups.interactable,
              {}};
  CanvasRect anchored = node.rect;
  ApplyAnchor(object.GetComponent<UiRect>(), anchored);
  node.rect.size = anchored.size;  // the pose already carries every anchor's shift
  return node;
}

bool Shown(const SceneObject& object) { return object.ActiveSelf() && !object.IsDestroyPending(); }

// The records of one shown object and its shown descendants, parent first. `parentAt` is the
// index of the parent's Object record, or kNoParent for the canvas's own object.
constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);

void GatherObject(SceneObject& object, std::size_t parentAt, std::vector<UiPart>& out) {
  if (!Shown(object)) return;
  const std::size_t at = out.size();
  const auto up = static_cast<std::uint32_t>(parentAt == kNoParent ? 0 : at - parentAt);
  out.push_back({UiPart::Kind::Object, object.GetComponent<UiRect>(), &object, up});
  for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) out.push_back({UiPart::Kind::Group, group, &object});
  for (const auto& c : object.Components()) {
    Component* component = c.get();
    if (ComponentCast<Image>(component)) {
      out.push_back({UiPart::Kind::Image, component, &object});
    } else if (ComponentCast<Text>(component)) {
      out.push_back({UiPart::Kind::Text, component, &object});
    } else if (ComponentCast<Scrollbar>(component)) {
      out.push_back({UiPart::Kind::Scrollbar, component, &object});
    } else if (ComponentCast<pd::Picture>(component)) {
      out.push_back({UiPart::Kind::Picture, component, &object});
    } else if (ComponentCast<Button>(component)) {
      out.push_back({UiPart::Kind::Button, component, &object});
    }
  }
  for (SceneObject* child : object.Children()) GatherObject(*child, at, out);
}

void GatherCanvases(SceneObject& object, std::vector<UiPart>& out) {
  if (!Shown(object)) return;
  if (Canvas* canvas = object.GetComponent<Canvas>()) {
    if (!canvas->Enabled()) return;
    out.push_back({UiPart::Kind::Canvas, canvas, &object});
    GatherObject(object, kNoParent, out);
    return;  // canvases inside a canvas are part of it
  }
  for (SceneObject* child : object.Children()) GatherCanvases(*child, out);
}

TreeList<UiPart>& UiParts() {
  static TreeList<UiPart> parts;  // run-wide: input, drawing and clicks read the same UI
  return parts;
}

const std::vector<UiPart>& GatheredUi() {
  return UiParts().Refresh([](SceneObject& root, std::vector<UiPart>& out) { GatherCanvases(root, out); });
}

// The poses of the Object records as last worked out, by record. A pose depends only on its
// parent's pose and its own transform's local values: when both are the same, bit for bit, as
// last time, the pose is too. So the input and the drawing of one frame share the work when
// nothing moved in between, and every move is still seen.
class PoseMemo {
 public:
  /// The pose of record `at` under `parentPose`.
  CanvasPose PoseOf(std::size_t at, const CanvasPose& parentPose, const Transform& transform) {
    if (at >= memos_.size()) memos_.resize(at + 1);
    Memo& memo = memos_[at];
    const Local local{transform.LocalPosition(), transform.LocalScale(), transform.LocalRotation()};
    if (memo.known && SameBits(memo.parent, parentPose) && SameBits(memo.local, local)) return memo.pose;
    memo = {parentPose, local, parentPose.Child(transform), true};
    return memo.pose;
  }

 private:
  struct Local {
    Vec3 position, scale;
    float rotation;
  };
  struct Memo {
    CanvasPose parent{};
    Local local{};
    CanvasPose pose{};
    bool known = false;
  };
  // Floats only, no padding: the bytes are the values.
  template <class T>
  static bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
  static_assert(sizeof(CanvasPose) == 5 * sizeof(float) && sizeof(Local) == 7 * sizeof(float));
  std::vector<Memo> memos_;
};

// The nodes of one canvas's records (from its object's record to the next canvas or the end),
// each posed under its parent and carrying its groups and its parts.
void AddCanvasNodes(const std::vector<UiPart>& parts, std::size_t from, std::vector<std::size_t>& nodeAt,
                    PoseMemo& poses, std::vector<UiNode>& nodes) {
  for (std::size_t i = from; i < parts.size() && parts[i].kind != UiPart::Kind::Canvas; ++i) {
    const UiPart& part = parts[i];
    if (part.kind == UiPart::Kind::Object) {
      const auto* rect = static_cast<const UiRect*>(part.component);
      UiNode node{part.object, CanvasRect{CanvasPose{}, rect ? rect->size : UiRect::kDefaultSize}, 1.0f, true, true,
                  {}};
      if (part.up > 0) {
        const UiNode& parent = nodes[nodeAt[i - part.up]];
        node.rect.pose = poses.PoseOf(i, parent.rect.pose, part.object->GetTransform());
        ApplyAnchor(rect, node.rect);
        node.alpha = parent.alpha;
        node.blocksRaycasts = parent.blocksRaycasts;
        node.interactable = parent.interactable;
      }
      nodeAt[i] = nodes.size();
      nodes.push_back(node);
    } else if (part.kind == UiPart::Kind::Group) {
      ApplyGroup(static_cast<const CanvasGroup&>(*part.component), nodes.back());
    } else {
      UiNode& node = nodes.back();  // an object's parts follow its record and groups
      node.parts = std::span<const UiPart>(node.parts.empty() ? &part : node.parts.data(), node.parts.size() + 1);
    }
  }
}

// What the node list was made from beyond the records themselves: the values that can change
// without the tree's structure changing (an object's transform, by its version, and its UiRect
// size; a group's values; a canvas's order), each kind in a flat list of its own. While the
// records and all of these are as they were, the list made then is the list.
class KeptNodes {
 public:
  bool StillHolds() const {
    if (!valid_ || records_ != UiParts().ContentVersion()) return false;
    for (const ObjectSeen& o : objects_)
      if (VersionOf(*o.transform) != o.version || (o.rect && !SameBits(o.rect->size, o.size))) return false;
    for (const GroupSeen& g : groups_)
      if (!(GroupSeen::Of(*g.group) == g)) return false;
    for (const CanvasSeen& c : canvases_)
      if (c.canvas->sortingOrder != c.order || c.canvas->Enabled() != c.enabled) return false;
    return true;
  }
  void Take(const std::vector<UiPart>& parts) {
    objects_.clear();
    groups_.clear();
    canvases_.clear();
    for (const UiPart& part : parts) {
      if (part.kind == UiPart::Kind::Object) {
        const auto* rect = static_cast<const UiRect*>(part.component);
        const Transform& transform = part.object->GetTransform();
        objects_.push_back({&transform, rect, VersionOf(transform), rect ? rect->size : Vec2{}});
      } else if (part.kind == UiPart::Kind::Group) {
        groups_.push_back(GroupSeen::Of(static_cast<const CanvasGroup&>(*part.component)));
      } else if (part.kind == UiPart::Kind::Canvas) {
        const auto& canvas = static_cast<const Canvas&>(*part.component);
        canvases_.push_back({&canvas, canvas.sortingOrder, canvas.Enabled()});
      }
    }
    records_ = UiParts().ContentVersion();
    valid_ = true;
  }
  void Forget() { valid_ = false; }

 private:
  static bool SameBits(Vec2 a, Vec2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
  struct ObjectSeen {
    const Transform* transform = nullptr;
    const UiRect* rect = nullptr;
    unsigned version = 0;
    Vec2 size{};
  };
  struct GroupSeen {
    const CanvasGroup* group = nullptr;
    float alpha = 1.0f;
    bool enabled = true, interactable = true, blocksRaycasts = true;
    static GroupSeen Of(const CanvasGroup& g) { return {&g, g.alpha, g.Enabled(), g.interactable, g.blocksRaycasts}; }
    bool operator==(const GroupSeen& o) const {
      return std::memcmp(&alpha, &o.alpha, sizeof alpha) == 0 && enabled == o.enabled &&
             interactable == o.interactable && blocksRaycasts == o.blocksRaycasts;
    }
  };
  struct CanvasSeen {
    const Canvas* canvas = nullptr;
    int order = 0;
    bool enabled = true;
  };
  // The components and transforms named here belong to the gathered records, which stay
  // while records_ is the records' content version.
  std::vector<ObjectSeen> objects_;
  std::vector<GroupSeen> groups_;
  std::vector<CanvasSeen> canvases_;
  std::uint64_t records_ = 0;
  bool valid_ = false;
};

}  // namespace

const std::vector<UiNode>& CollectUiNodes() {
  static std::vector<UiNode> nodes;  // run-wide, kept from call to call
  static std::vector<std::size_t> canvases;
  static std::vector<std::size_t> nodeAt;
  static PoseMemo poses;
  static KeptNodes kept;
  if (!World::Exists()) {
    nodes.clear();
    kept.Forget();
    return nodes;
  }
  const std::vector<UiPart>& parts = GatheredUi();
  if (kept.StillHolds()) return nodes;
  nodes.clear();
  canvases.clear();
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (parts[i].kind == UiPart::Kind::Canvas) canvases.push_back(i);
  const auto orderOf = [&parts](std::size_t at) {
    return static_cast<const Canvas*>(parts[at].component)->sortingOrder;
  };
  std::stable_sort(canvases.begin(), canvases.end(),
                   [&orderOf](std::size_t a, std::size_t b) { return orderOf(a) < orderOf(b); });
  nodeAt.resize(parts.size());
  nodes.reserve(parts.size());
  for (const std::size_t at : canvases) AddCanvasNodes(parts, at + 1, nodeAt, poses, nodes);
  kept.Take(parts);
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
    if (i > 0) {
      pose = pose.Child(chain[i]->GetTransform());
      CanvasRect placed{pose, UiSizeOf(*chain[i])};
      ApplyAnchor(chain[i]->GetComponent<UiRect>(), placed);
      pose = placed.pose;
    }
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
  // Read from the components in place: every drawn button asks this each frame.
  for (const SceneObject* o = &object; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (const auto* group = ComponentCast<CanvasGroup>(c.get()); group && group->Enabled() && !group->interactable)
        return false;
  return true;
}

Vec2 UiSizeOf(const SceneObject& object) {
  const UiRect* rect = object.GetComponent<UiRect>();
  return rect ? rect->size : UiRect::kDefaultSize;
}

}  // namespace pd::engine
