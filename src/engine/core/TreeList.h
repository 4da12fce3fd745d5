#pragma once
// A list gathered from the live tree (the sprites to draw, the animators, the canvases ...),
// kept between frames. It is gathered again only when the world's structure version moved,
// and then only under the roots whose subtrees changed; the other roots keep their entries.
// So a frame in which nothing was made, removed, switched or moved reads it without walking
// the tree or looking at a single component's type.
#include <cstddef>
#include <cstdint>
#include <vector>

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
  std::uint64_t rootsKept = 0;      ///< roots whose entries were kept as they were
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
    next_.clear();
    nextSlices_.clear();
    if (World::Exists()) {
      std::size_t cursor = 0;
      ForEachLiveRoot(World::Get(), [&](SceneObject& root) {
        const std::uint64_t stamp = World::StampOf(root);
        const std::size_t begin = next_.size();
        if (const Slice* kept = KeptSlice(root, stamp, cursor)) {
          next_.insert(next_.end(), entries_.begin() + static_cast<std::ptrdiff_t>(kept->begin),
                       entries_.begin() + static_cast<std::ptrdiff_t>(kept->end));
          ++tally.rootsKept;
        } else {
          gather(root, next_);
          ++tally.rootsGathered;
        }
        nextSlices_.push_back({&root, stamp, begin, next_.size()});
      });
    }
    entries_.swap(next_);
    slices_.swap(nextSlices_);
    version_ = now;
    gathered_ = true;
    return entries_;
  }

 private:
  struct Slice {
    const SceneObject* root = nullptr;
    std::uint64_t stamp = 0;  // the root's stamp when its entries were gathered
    std::size_t begin = 0, end = 0;
  };

  // The slice of `root` as it was gathered, unless its subtree changed since. Roots keep their
  // order from one refresh to the next, so the search moves forward from the last one found;
  // a root found out of order is simply gathered again. A new object at a freed one's address
  // has a newer stamp, so it never takes the old one's entries.
  const Slice* KeptSlice(const SceneObject& root, std::uint64_t stamp, std::size_t& cursor) const {
    for (std::size_t i = cursor; i < slices_.size(); ++i) {
      if (slices_[i].root != &root) continue;
      cursor = i + 1;
      return slices_[i].stamp == stamp ? &slices_[i] : nullptr;
    }
    return nullptr;
  }

  std::vector<Entry> entries_, next_;
  std::vector<Slice> slices_, nextSlices_;
  std::uint64_t version_ = 0;
  bool gathered_ = false;
};

}  // namespace pd::engine
