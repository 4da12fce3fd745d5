#pragma once
// Loads scenes of the build list: at the end of the frame, or in the background with held
// activation. Backs pd::Scenes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Ref.h"
#include "platform/Scenes.h"

namespace pd::engine {

class World;

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  static SceneManager& Get();

  /// Asks for a scene by build index; it replaces the active one at the end of the frame.
  bool RequestLoad(int buildIndex);
  std::shared_ptr<Scenes::Loading> RequestBackgroundLoad(int buildIndex);
  /// Builds and activates a scene at once (start-up and tests). Throws ContentError.
  void LoadNow(int buildIndex);

  const std::string& ActiveName() const { return activeName_; }
  int ActiveIndex() const { return activeIndex_; }
  const nlohmann::json& ActiveSettings() const { return activeSettings_; }
  /// The error of the last load that failed (cleared by the next request).
  const std::string& LastError() const { return lastError_; }
  void AddListener(const Component& owner, std::function<void(const std::string&, const std::string&)> listener);
  /// Called by systems that need the scene's settings when it becomes active.
  void AddSettingsObserver(std::function<void(const nlohmann::json&)> observer);
  /// Drops pending loads and listeners (a restart).
  void Reset();

 private:
  struct Prepared;
  class BackgroundLoad;
  void SwapAtEndOfFrame();
  std::unique_ptr<Prepared> Prepare(int buildIndex);
  void Activate(Prepared& prepared);
  void Fail(const std::string& error);

  World& world_;
  std::string activeName_;
  int activeIndex_ = -1;
  nlohmann::json activeSettings_ = nlohmann::json::object();
  std::string lastError_;
  int requested_ = -1;
  std::vector<std::shared_ptr<BackgroundLoad>> background_;
  struct Listener {
    std::weak_ptr<char> ownerLife;
    std::function<void(const std::string&, const std::string&)> call;
  };
  std::vector<Listener> listeners_;
  std::vector<std::function<void(const nlohmann::json&)>> settingsObservers_;
};

}  // namespace pd::engine
