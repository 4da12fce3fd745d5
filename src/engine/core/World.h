#pragma once
// The engine's world: it owns every scene object, runs the lifecycle and the frame, keeps the
// routines, removes destroyed objects and swaps scenes. One instance for the run.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ObjectAccess.h"
#include "engine/core/ObjectRecord.h"
#include "engine/core/Routines.h"
#include "platform/SceneObject.h"

namespace pd::engine {

/// A part of the engine that takes its turn in the frame (physics, animation, drawing ...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Step 1: sample input and dispatch UI presses.
  virtual void SampleInput() {}
  /// Step 3, once per fixed step, after the physics-step hooks: step the world, report contacts.
  virtual void FixedStep(float) {}
  /// Step 6: advance animation, trails, particles (game and real delta, seconds).
  virtual void Advance(float, float) {}
  /// Step 6: draw the frame.
  virtual void Draw() {}
  /// A scene's objects are about to go (before their destroy hooks).
  virtual void SceneUnloading(int) {}
};

/// Time of the run; read through pd::Time.
struct Clockwork {
  float deltaTime = 0.0f;
  float realDeltaTime = 0.0f;
  double gameTime = 0.0;
  double realTime = 0.0;
  float timeScale = 1.0f;
  float fixedStep = 0.02f;
  float maximumDelta = 1.0f / 3.0f;  // real seconds; a longer frame is cut to this
  double physicsAccumulator = 0.0;
  long long frame = 0;
  bool inFixedStep = false;
  bool inEndOfFrame = false;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world of the run (one at a time).
  static World& Get();
  static bool Exists();

  // ---- objects -------------------------------------------------------------------------
  /// A new object, not yet active: a root of scene `sceneId`, or a template root when 0.
  SceneObject& NewObject(std::string name, int sceneId, SceneObject* parent = nullptr);
  SceneObject& Copy(const SceneObject& original, SceneObject* parent, int sceneId);
  void RequestDestroy(SceneObject& object);
  void KeepAcrossScenes(SceneObject& object);
  /// Wakes and enables, or disables, what changed activity under `object`.
  void RefreshActivity(SceneObject& object);
  /// Called when a component is added to an object that may already be active.
  void ComponentAdded(Component& component);
  void ComponentEnabledChanged(Component& component);
  /// A table look-up, not a search: components ask it whenever they check their activity.
  bool IsSceneLive(int sceneId) const {
    const auto at = static_cast<size_t>(sceneId - kSurvivorScene);
    return at < sceneLive_.size() && sceneLive_[at];
  }
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  /// Roots of live scenes in tree order: the active scene first, then the run-wide root.
  std::vector<SceneObject*> LiveRoots() const;
  void ForEachLiveObject(const std::function<void(SceneObject&)>& visit) const;

  // ---- structure ------------------------------------------------------------------------
  // Lists of components kept between frames (what to draw, animate, lay out) compare these
  // to know when to look at the tree again, and under which roots.
  /// Grows at every change of the tree that such a list could see: objects made, copied,
  /// (de)activated, reparented, marked for removal or removed, components added or switched,
  /// scenes going live or away. Never repeats within the run, across worlds too. What each
  /// change touched is in the tree-change log (TreeChanges.h).
  static std::uint64_t StructureVersion();
  /// Records a change of the tree at `object`, under its root.
  void MarkChanged(const SceneObject& object);
  /// Appends a root object to the roots, or takes one out (an object made a root or a child).
  void AppendRoot(SceneObject& object);
  void RemoveRoot(SceneObject& object);

  // ---- scenes ---------------------------------------------------------------------------
  int NewSceneId() { return nextSceneId_++; }
  int ActiveSceneId() const { return activeSceneId_; }
  static constexpr int kSurvivorScene = -1;
  static constexpr int kTemplateScene = 0;
  /// Makes scene `sceneId` live (its objects wake and enable) and unloads the current one.
  void SwapActiveScene(int sceneId);
  /// Destroys every object of a scene now, hooks included.
  void UnloadScene(int sceneId);
  /// Destroys every object of a scene that never went live, without hooks.
  void DiscardScene(int sceneId);
  /// Runs before end-of-frame removals: the scene manager swaps scenes here.
  void SetSceneSwapper(std::function<void()> swapper) { sceneSwapper_ = std::move(swapper); }

  // ---- frame ----------------------------------------------------------------------------
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);
  /// Runs one frame of `realDelta` seconds.
  /// Runs one frame of `realDelta` seconds (kept in double so long runs add up exactly).
  void Frame(double realDelta);
  /// Sends the pause/resume and quit hooks to every live component.
  void BroadcastPause(bool paused);
  void BroadcastQuit();
  /// Destroys everything, templates included (a restart or the end of the run).
  void Clear();

  Clockwork& Clock() { return clock_; }
  const Clockwork& Clock() const { return clock_; }
  RoutineScheduler& Routines() { return routines_; }

  /// Calls `hook` on a component, logging (not propagating) anything it throws.
  template <class Hook>
  void SafeCall(Component& component, const char* hookName, Hook&& hook) {
    try {
      hook();
    } catch (const std::exception& e) {
      ReportHookFailure(component, hookName, e);
    }
  }

 private:
  class ChangeAround;
  void Activate(SceneObject& object);
  void Deactivate(SceneObject& object);
  void GoInactive(SceneObject& object);  // one object that was active: routines stop, disable hooks run
  void WakeAndEnable(Component& c);
  void RunPendingStarts();
  void RunPhysics();
  void RunFrameSteps();
  void EndOfFrame();
  void RemoveDestroyed();
  void DestroyNow(SceneObject& object, bool runHooks);
  void RunDestroyHooks(SceneObject& object);  // marks the subtree pending; disable and destroy hooks
  void Detach(SceneObject& object);           // from its parent's children or the roots
  void FreeSubtree(SceneObject& object);
  void CompactFrameList();
  void SetSceneLive(int sceneId, bool live);
  static void ReportHookFailure(Component& component, const char* hookName, const std::exception& e);

  std::unordered_map<const SceneObject*, std::unique_ptr<StoredObject>> objects_;
  std::vector<SceneObject*> roots_;
  // Woken components whose type overrides the frame hook, and those overriding the
  // physics-step hook, each in wake order.
  std::vector<Ref<Component>> frameList_;
  std::vector<Ref<Component>> physicsStepList_;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<SceneObject>> pendingDestroy_;
  std::vector<EngineSystem*> systems_;
  RoutineScheduler routines_;
  Clockwork clock_;
  std::function<void()> sceneSwapper_;
  int nextSceneId_ = 1;
  int activeSceneId_ = 0;
  std::vector<bool> sceneLive_{true};  // by scene id - kSurvivorScene: the run-wide root is live
  bool frameListDirty_ = false;
};

}  // namespace pd::engine
