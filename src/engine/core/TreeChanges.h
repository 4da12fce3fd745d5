#pragma once
// The log of the tree's changes that kept lists care about, in the order they happened: which
// root's subtree changed, which roots joined or left the list of roots, and the changes that
// touch everything (scenes going live or away, a world made or cleared). A kept list reads the
// changes since it last looked and patches only what they name.
#include <cstdint>
#include <optional>
#include <span>

namespace pd {
class SceneObject;
}

namespace pd::engine {

struct TreeChange {
  enum class Kind : unsigned char {
    SubtreeChanged,  ///< something under `root` changed; the root kept its place
    RootAdded,       ///< `root` was appended to the world's roots, as a root of `sceneId`
    RootRemoved,     ///< `root` left the world's roots (it may be freed: only its address is kept)
    Everything,      ///< scenes or the whole world changed: gather everything again
  };
  std::uint64_t version = 0;  ///< the structure version this change moved to
  Kind kind = Kind::Everything;
  const SceneObject* root = nullptr;
  int sceneId = 0;
};

/// Records a change and returns the new structure version (never repeats within the run).
std::uint64_t RecordTreeChange(TreeChange::Kind kind, const SceneObject* root = nullptr, int sceneId = 0);
/// The structure version of the last change.
std::uint64_t CurrentTreeVersion();
/// The changes after `version`, oldest first; nullopt when the log no longer reaches back that
/// far (it keeps a bounded stretch), so the caller must gather everything.
std::optional<std::span<const TreeChange>> TreeChangesSince(std::uint64_t version);

}  // namespace pd::engine
