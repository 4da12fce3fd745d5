#pragma once
// Scenes in the build order of content/build.json: loading, background loading, the notice
// that the active scene changed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pd {
class Component;
}

namespace pd::Scenes {

/// A background load: progress runs 0..0.9 while loading and until activation is allowed.
class Loading {
 public:
  virtual ~Loading() = default;
  /// 0..0.9 while loading or held, 1 once activated.
  virtual float Progress() const = 0;
  virtual bool IsDone() const = 0;
  /// While false the scene stays loaded but inactive.
  virtual void AllowActivation(bool allow) = 0;
  virtual bool ActivationAllowed() const = 0;
};

/// Replaces the active scene at the end of the frame. An unknown name is logged and ignored.
void Load(std::string_view name);
void Load(int buildIndex);
/// Starts loading in the background, activation allowed unless told otherwise.
std::shared_ptr<Loading> LoadInBackground(int buildIndex);
std::shared_ptr<Loading> LoadInBackground(std::string_view name);

/// Name and build index of the active scene.
const std::string& ActiveName();
int ActiveIndex();
/// Number of scenes in the build list.
int Count();
/// Name of the scene at a build index ("" when out of range).
std::string NameAt(int buildIndex);

/// Calls `listener(previousName, newName)` after every activation, while `owner` lives.
void OnActiveSceneChanged(const Component& owner, std::function<void(const std::string&, const std::string&)> listener);

}  // namespace pd::Scenes
