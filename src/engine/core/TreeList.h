#pragma once
// A list gathered from the live tree (the sprites to draw, the animators, the canvases ...),
// kept between frames. When the world's structure version moved, the list reads the tree-change
// log since it last looked and patches only the slices of the roots named there: a root gone
// drops its slice, a new root gets one at its place in tree order, a changed root is gathered
// again. The other roots are neither visited nor copied. Changes that touch everything (scene
// swaps, a new world) and a log that no longer reaches back make it gather everything.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/TreeChanges.h"
#include "engine/core/World.h"
namespace pd::engine {

/// Calls visit(SceneObject&) on every root of the live scenes in tree order: the active
/// scene's first, then the others (the objects that survive scene loads), each in list order.
template <class Visit>
void ForEachLiveRoot(const World& world, Visit&& visit) {
  const int active = world.ActiveSceneId();
  if (world.IsSceneLive(active)) {
    for (SceneObject* root : world.Roots())
      if (root->SceneId() == active) visit(*root);
  }
  for (SceneObject* root : world.Roots()) {
    const int scene = root->SceneId();
    if (scene != active && scene != World::kTemplateScene && world.IsSceneLive(scene)) visit(*root);
  }
}

/// How often the kept lists were brought up to date, all of them together (for benchmarks).
struct TreeListCounts {
  std::uint64_t reads = 0;          ///< reads of a kept list
  std::uint64_t refreshes = 0;      ///< of those, the ones that found the structure changed
  std::uint64_t rootsGathered = 0;  ///< roots whose subtrees were gathered again
  std::uint64_t rootsKept = 0;      ///< roots whose entries were left in place, unvisited
};
/// The run's counts (plain statics, main thread only).
TreeListCounts& TreeListTally();

template <class Entry>
class TreeList {
 public:
  /// The list, brought up to date. gather(SceneObject& root, std::vector<Entry>& out) appends
  /// the entries of one live root's subtree in tree order, and must not change the tree.
  /// Entries stay valid until the next structural change.
  template <class Gather>
  const std::vector<Entry>& Refresh(Gather&& gather) {
    TreeListCounts& tally = TreeListTally();
    ++tally.reads;
    const std::uint64_t now = World::StructureVersion();
    if (gathered_ && now == version_) return entries_;
    ++tally.refreshes;
    const auto changes = TreeChangesSince(version_);
    if (!gathered_ || !World::Exists() || !changes || !Patchable(*changes))
      GatherAll(gather);
    else
      Patch(*changes, gather);
    version_ = now;
    gathered_ = true;
    return entries_;
  }
  /// Grows whenever a refresh may have changed the entries: a whole gathering, or a patch that
  /// touched a root with entries before or after. Roots without entries come and go unseen.
  std::uint64_t ContentVersion() const { return content_; }

 private:
  struct Slice {
    const SceneObject* root = nullptr;
    std::size_t begin = 0, end = 0;  // its entries in entries_
    bool activeScene = false;        // a root of the active scene (they come first)
    bool stale = false;              // to be gathered again at the end of the patch
  };
  // More changes than this in one go are cheaper gathered whole than patched one by one.
  static constexpr std::size_t kPatchLimit = 512;

  static bool Patchable(std::span<const TreeChange> changes) {
    return changes.size() <= kPatchLimit && std::none_of(changes.begin(), changes.end(), [](const TreeChange& c) {
             return c.kind == TreeChange::Kind::Everything;
           });
  }

  template <class Gather>
  void GatherAll(Gather& gather) {
    ++content_;
    entries_.clear();
    slices_.clear();
    if (!World::Exists()) return;
    const World& world = World::Get();
    ForEachLiveRoot(world, [&](SceneObject& root) {
      const std::size_t begin = entries_.size();
      gather(root, entries_);
      slices_.push_back({&root, begin, entries_.size(), root.SceneId() == world.ActiveSceneId(), false});
    });
    TreeListTally().rootsGathered += slices_.size();
  }

  // Applies the changes in the order they happened (a root freed and another made at its
  // address are two changes, in that order), then gathers the roots they left stale, which are
  // all live roots now.
  template <class Gather>
  void Patch(std::span<const TreeChange> changes, Gather& gather) {
    const World& world = World::Get();
    const SceneObject* lastChanged = nullptr;  // a burst of changes under one root finds it once
    for (const TreeChange& change : changes) {
      switch (change.kind) {
        case TreeChange::Kind::SubtreeChanged:
          if (change.root == lastChanged) break;
          lastChanged = change.root;
          if (Slice* slice = Find(change.root)) slice->stale = true;
          break;
        case TreeChange::Kind::RootAdded:
          lastChanged = nullptr;
          AddRoot(world, change);
          break;
        case TreeChange::Kind::RootRemoved:
          lastChanged = nullptr;
          if (Slice* slice = Find(change.root)) {
            const auto at = static_cast<std::size_t>(slice - slices_.data());
            Splice(at, scratch_.begin(), scratch_.begin());
            slices_.erase(slices_.begin() + static_cast<std::ptrdiff_t>(at));
          }
          break;
        case TreeChange::Kind::Everything:
          break;  // never here: Patchable sent those to GatherAll
      }
    }
    std::size_t gathered = 0;
    for (std::size_t i = 0; i < slices_.size(); ++i) {
      if (!slices_[i].stale) continue;
      slices_[i].stale = false;
      scratch_.clear();
      gather(const_cast<SceneObject&>(*slices_[i].root), scratch_);
      Splice(i, scratch_.begin(), scratch_.end());
      ++gathered;
    }
    TreeListTally().rootsGathered += gathered;
    TreeListTally().rootsKept += slices_.size() - gathered;
  }

  // A new root is the last of its group in tree order: the last of the active scene's roots,
  // or the last of all (ForEachLiveRoot's order, with roots appended as they come). Roots of
  // scenes that are not live, and templates, have no slice. Its scene's liveness is as it was
  // when it was added: any change of it would have been an Everything change.
  void AddRoot(const World& world, const TreeChange& change) {
    const int active = world.ActiveSceneId();
    const bool inActive = change.sceneId == active && world.IsSceneLive(active);
    const bool inOthers =
        change.sceneId != active && change.sceneId != World::kTemplateScene && world.IsSceneLive(change.sceneId);
    if (!inActive && !inOthers) return;
    std::size_t at = slices_.size();
    if (inActive)
      while (at > 0 && !slices_[at - 1].activeScene) --at;
    const std::size_t begin = at == slices_.size() ? entries_.size() : slices_[at].begin;
    slices_.insert(slices_.begin() + static_cast<std::ptrdiff_t>(at), Slice{change.root, begin, begin, inActive, true});
  }

  // The slice of a root, searched from the end: the roots that come and go are mostly the newest.
  Slice* Find(const SceneObject* root) {
    for (std::size_t i = slices_.size(); i > 0; --i)
      if (slices_[i - 1].root == root) return &slices_[i - 1];
    return nullptr;
  }

  // Puts [first, last) in place of slice `at`'s entries and moves the later slices along.
  template <class It>
  void Splice(std::size_t at, It first, It last) {
    Slice& slice = slices_[at];
    const auto count = static_cast<std::size_t>(last - first);
    const auto begin = entries_.begin() + static_cast<std::ptrdiff_t>(slice.begin);
    const std::size_t old = slice.end - slice.begin;
    if (old > 0 || count > 0) ++content_;
    const std::size_t common = std::min(old, count);
    std::copy(first, first + static_cast<std::ptrdiff_t>(common), begin);
    if (count > old)
      entries_.insert(begin + static_cast<std::ptrdiff_t>(old), first + static_cast<std::ptrdiff_t>(common), last);
    else if (old > count)
      entries_.erase(begin + static_cast<std::ptrdiff_t>(count), begin + static_cast<std::ptrdiff_t>(old));
    slice.end = slice.begin + count;
    if (count == old) return;
    for (std::size_t i = at + 1; i < slices_.size(); ++i) {
      slices_[i].begin = slices_[i].begin + count - old;
      slices_[i].end = slices_[i].end + count - old;
    }
  }

  std::vector<Entry> entries_, scratch_;
  std::vector<Slice> slices_;
  std::uint64_t version_ = 0;
  std::uint64_t content_ = 0;
  bool gathered_ = false;
};

}  // namespace pd::engine
