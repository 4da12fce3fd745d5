/*
 * Turns requests for scenes into swaps of the active one. A direct request only stores an index,
 * while a background request builds its scene at once and parks it; both are settled in the
 * end-of-frame callback that the constructor gives to the World. Either way Prepare builds the
 * objects under a new scene id, then Activate makes that id live and tells observers and
 * listeners. The loading functions of pd::Scenes go through the instance held in g_manager, so a
 * SceneManager must exist before they are called.
 */
#include "engine/scene/SceneManager.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/events/EventLog.h"
#include "engine/prefs/PrefsService.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/TemplateStore.h"
#include "platform/Component.h"
#include "platform/Log.h"

namespace pd::engine {

namespace {
SceneManager* g_manager = nullptr;
constexpr int kBackgroundFrames = 6;  // frames a background load takes to reach 0.9
}  // namespace

// A scene that is built but not yet live. Its objects sit in the world under sceneId, and
// destroying this struct does not remove them: DiscardScene must be called for that.
struct SceneManager::Prepared {
  int sceneId = 0;
  int buildIndex = -1;
  std::string name;
  nlohmann::json settings;
};

// Shared by the caller and background_. A failed request leaves prepared null but is never put in
// background_, so loops over that list may dereference it.
class SceneManager::BackgroundLoad final : public Scenes::Loading {
 public:
  std::unique_ptr<Prepared> prepared;
  int framesLoaded = 0;
  bool allow = true;
  bool done = false;
  // After 3 counted frames this gives 0.9 * 3 / 6 = 0.45. It stays at 0.9 from frame 6 while
  // activation is held, and reaches 1 only once the scene is active.
  float Progress() const override {
    if (done) return 1.0f;
    return 0.9f * static_cast<float>(std::min(framesLoaded, kBackgroundFrames)) / kBackgroundFrames;
  }
  bool IsDone() const override { return done; }
  void AllowActivation(bool a) override { allow = a; }
  bool ActivationAllowed() const override { return allow; }
};

SceneManager::SceneManager(World& world) : world_(world) {
  g_manager = this;
  world_.SetSceneSwapper([this] { SwapAtEndOfFrame(); });
}

SceneManager::~SceneManager() {
  // The swapper captures this, so it must not outlive the manager.
  world_.SetSceneSwapper({});
  g_manager = nullptr;
}

SceneManager& SceneManager::Get() {
  if (!g_manager) throw std::logic_error("no SceneManager exists");
  return *g_manager;
}

void SceneManager::Fail(const std::string& error) {
  lastError_ = error;
  Log::Error("scene load failed: " + error);
}

// A later request in the same frame replaces an earlier one. True means only that the index is in
// range; a scene that fails to build is reported at the end of the frame through LastError.
bool SceneManager::RequestLoad(int buildIndex) {
  const auto& scenes = CurrentBuildList().scenes;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
    Fail("no scene at build index " + std::to_string(buildIndex) + " (the build has " +
         std::to_string(scenes.size()) + ")");
    return false;
  }
  lastError_.clear();
  requested_ = buildIndex;
  return true;
}

// The caller must have checked buildIndex, since it is used here unchecked.
std::unique_ptr<SceneManager::Prepared> SceneManager::Prepare(int buildIndex) {
  auto prepared = std::make_unique<Prepared>();
  prepared->buildIndex = buildIndex;
  prepared->name = CurrentBuildList().scenes[static_cast<size_t>(buildIndex)];
  prepared->sceneId = world_.NewSceneId();
  const std::string file = "scenes/" + prepared->name + ".json";
  try {
    SceneBuilder builder(world_, TemplateStore::Instance(), file, prepared->sceneId);
    builder.BuildScene(ReadContentJson(file));
    prepared->settings = builder.Settings();
  } catch (...) {
    // Removes the objects built before the error, so a failed load leaves no half-built scene
    // behind.
    world_.DiscardScene(prepared->sceneId);
    throw;
  }
  return prepared;
}

void SceneManager::Activate(Prepared& prepared) {
  const std::string previous = activeName_;
  activeName_ = prepared.name;
  activeIndex_ = prepared.buildIndex;
  activeSettings_ = prepared.settings;
  // Name, index and settings change before the swap, so code run by the swap already sees the new
  // scene's values.
  for (auto& observer : settingsObservers_) observer(activeSettings_);
  PrefsSceneLeaving();  // a store not read yet is tried before the new scene's behaviours read
  world_.SwapActiveScene(prepared.sceneId);
  EventLog::Record({{"kind", "scene"}, {"name", activeName_}});
  PrefsSceneEntered();  // values the store refused earlier get another chance at every load
  std::erase_if(listeners_, [](const Listener& l) { return l.ownerLife.expired(); });
  // Works on a copy because a listener may add another, which could reallocate listeners_ during
  // the loop. Expiry is tested again since one call can end a later listener's owner.
  const auto listeners = listeners_;
  for (const Listener& l : listeners)
    if (!l.ownerLife.expired()) l.call(previous, activeName_);
}

void SceneManager::LoadNow(int buildIndex) {
  const auto& scenes = CurrentBuildList().scenes;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size()))
    throw std::out_of_range("no scene at build index " + std::to_string(buildIndex));
  auto prepared = Prepare(buildIndex);
  Activate(*prepared);
}

// The build runs inside this call; only activation waits. After a failure the returned load stays
// at progress 0.
std::shared_ptr<Scenes::Loading> SceneManager::RequestBackgroundLoad(int buildIndex) {
  auto load = std::make_shared<BackgroundLoad>();
  const auto& scenes = CurrentBuildList().scenes;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
    Fail("no scene at build index " + std::to_string(buildIndex));
    return load;  // never finishes, as a missing scene would not
  }
  try {
    load->prepared = Prepare(buildIndex);
  } catch (const std::exception& e) {
    Fail(e.what());
    return load;
  }
  background_.push_back(load);
  return load;
}

void SceneManager::SwapAtEndOfFrame() {
  // A background load that is ready and allowed wins over nothing; a direct request wins over it.
  for (auto& load : background_) ++load->framesLoaded;
  std::shared_ptr<BackgroundLoad> ready;
  // Picks the oldest ready load; others stay queued, so at most one activates per frame.
  for (auto& load : background_)
    if (!ready && load->framesLoaded >= kBackgroundFrames && load->allow) ready = load;
  if (requested_ >= 0) {
    const int index = requested_;
    // Cleared first, so a scene that fails is not retried every frame and a request made during
    // Activate is kept for the next one.
    requested_ = -1;
    try {
      auto prepared = Prepare(index);
      // Reached only once the new scene is built, so a failed request keeps the background loads.
      // Dropped loads never report done.
      for (auto& load : background_) world_.DiscardScene(load->prepared->sceneId);
      background_.clear();
      Activate(*prepared);
    } catch (const std::exception& e) {
      Fail(e.what());
    }
    return;
  }
  if (ready) {
    // Taken off the list first, so a later direct load cannot discard this scene once it is live.
    std::erase(background_, ready);
    Activate(*ready->prepared);
    ready->done = true;
  }
}

void SceneManager::AddListener(const Component& owner,
                               std::function<void(const std::string&, const std::string&)> listener) {
  listeners_.push_back(Listener{owner.Life().Watch(), std::move(listener)});
}

// Observers have no owner to watch and survive Reset, so whatever they capture must last as long
// as the manager.
void SceneManager::AddSettingsObserver(std::function<void(const nlohmann::json&)> observer) {
  settingsObservers_.push_back(std::move(observer));
}

void SceneManager::Reset() {
  requested_ = -1;
  background_.clear();
  listeners_.clear();
  activeName_.clear();
  activeIndex_ = -1;
  lastError_.clear();
}

}  // namespace pd::engine

namespace pd::Scenes {

using engine::CurrentBuildList;
using engine::SceneManager;

void Load(std::string_view name) {
  const int index = CurrentBuildList().IndexOf(std::string(name));
  if (index < 0) {
    Log::Error("no scene named '" + std::string(name) + "' in the build list");
    return;
  }
  SceneManager::Get().RequestLoad(index);
}

void Load(int buildIndex) { SceneManager::Get().RequestLoad(buildIndex); }

std::shared_ptr<Loading> LoadInBackground(int buildIndex) { return SceneManager::Get().RequestBackgroundLoad(buildIndex); }

std::shared_ptr<Loading> LoadInBackground(std::string_view name) {
  // An unknown name gives a negative index, which fails the range check and returns a load that
  // never finishes.
  return SceneManager::Get().RequestBackgroundLoad(CurrentBuildList().IndexOf(std::string(name)));
}

const std::string& ActiveName() { return SceneManager::Get().ActiveName(); }
int ActiveIndex() { return SceneManager::Get().ActiveIndex(); }
int Count() { return static_cast<int>(CurrentBuildList().scenes.size()); }

std::string NameAt(int buildIndex) {
  const auto& scenes = CurrentBuildList().scenes;
  return buildIndex >= 0 && buildIndex < static_cast<int>(scenes.size()) ? scenes[static_cast<size_t>(buildIndex)]
                                                                          : std::string{};
}

void OnActiveSceneChanged(const Component& owner, std::function<void(const std::string&, const std::string&)> listener) {
  SceneManager::Get().AddListener(owner, std::move(listener));
}

}  // namespace pd::Scenes
