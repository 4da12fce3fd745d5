// The game's view of the world (platform/World.h and platform/Time.h), over the engine's World.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace pd {

using engine::World;

namespace {
// Puts the copy in the parent's scene, or in the active scene when there is no parent. It stops
// short of RefreshActivity, so each caller must make that call once the copy is set up.
SceneObject& CopyIntoWorld(const SceneObject& original, SceneObject* parent) {
  World& world = World::Get();
  const int sceneId = parent ? parent->SceneId() : world.ActiveSceneId();
  SceneObject& copy = world.Copy(original, parent, sceneId);
  // The suffix goes on the original's whole name, so copying "Orb(Clone)" gives
  // "Orb(Clone)(Clone)", and FindByName("Orb") matches neither copy.
  copy.SetName(original.Name() + "(Clone)");
  return copy;
}

// Parents come before their children. An inactive or pending object cuts off its whole subtree, so
// testing each object's own flag is enough: its ancestors were tested on the way down.
void CollectActive(SceneObject& o, std::vector<SceneObject*>& out) {
  if (!o.ActiveSelf() || o.IsDestroyPending()) return;
  out.push_back(&o);
  for (SceneObject* c : o.Children()) CollectActive(*c, out);
}

// The order follows LiveRoots, so the single-result finders prefer a match in the active scene
// over one under the run-wide root.
std::vector<SceneObject*> ActiveObjects() {
  std::vector<SceneObject*> out;
  for (SceneObject* r : World::Get().LiveRoots()) CollectActive(*r, out);
  return out;
}
}  // namespace

SceneObject& Instantiate(const SceneObject& original) {
  SceneObject& copy = CopyIntoWorld(original, nullptr);
  World::Get().RefreshActivity(copy);
  return copy;
}

SceneObject& Instantiate(const SceneObject& original, Vec3 position, float rotation) {
  SceneObject& copy = CopyIntoWorld(original, nullptr);
  // Placement comes before RefreshActivity, so wake and enable hooks already see the final
  // position and rotation.
  copy.GetTransform().SetPosition(position);
  copy.GetTransform().SetRotation(rotation);
  World::Get().RefreshActivity(copy);
  return copy;
}

SceneObject& Instantiate(const SceneObject& original, SceneObject& parent) {
  SceneObject& copy = CopyIntoWorld(original, &parent);
  World::Get().RefreshActivity(copy);
  return copy;
}

void Destroy(SceneObject& object) { World::Get().RequestDestroy(object); }
void KeepAcrossScenes(SceneObject& object) { World::Get().KeepAcrossScenes(object); }

// NewObject returns an object that is not yet active; the refresh is what activates it.
SceneObject& CreateObject(std::string name) {
  World& world = World::Get();
  SceneObject& object = world.NewObject(std::move(name), world.ActiveSceneId());
  world.RefreshActivity(object);
  return object;
}

SceneObject* FindWithTag(std::string_view tag) {
  for (SceneObject* o : ActiveObjects())
    if (o->CompareTag(tag)) return o;
  return nullptr;
}

std::vector<SceneObject*> FindAllWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  for (SceneObject* o : ActiveObjects())
    if (o->CompareTag(tag)) out.push_back(o);
  return out;
}

SceneObject* FindByName(std::string_view name) {
  if (name.find('/') != std::string_view::npos) {
    // For "A/B/C" the first active object named "A", at any depth, is the start and "B/C" is
    // looked up below it. Later objects named "A" are not tried, and a name that itself contains a
    // slash can't be matched.
    const size_t slash = name.find('/');
    SceneObject* root = FindByName(name.substr(0, slash));
    SceneObject* o = root ? root->FindChild(name.substr(slash + 1)) : nullptr;
    // Keeps path look-ups to active objects, as plain names are.
    return o && o->ActiveInHierarchy() ? o : nullptr;
  }
  for (SceneObject* o : ActiveObjects())
    if (o->Name() == name) return o;
  return nullptr;
}

std::vector<SceneObject*> RootObjects() { return World::Get().LiveRoots(); }

namespace detail {
std::vector<Component*> FindComponents(bool (*match)(const Component&), bool includeInactive) {
  std::vector<Component*> out;
  std::vector<Component*> inactive;
  World::Get().ForEachLiveObject([&](SceneObject& o) {
    if (o.IsDestroyPending()) return;
    const bool active = o.ActiveInHierarchy();
    if (!active && !includeInactive) return;
    for (const auto& c : o.Components())
      if (match(*c)) (active ? out : inactive).push_back(c.get());
  });
  // Inactive matches follow all active ones whatever their place in the tree, so a caller taking
  // the first element gets an active component if one matched.
  out.insert(out.end(), inactive.begin(), inactive.end());
  return out;
}
}  // namespace detail

namespace Time {
float DeltaTime() { return World::Get().Clock().deltaTime; }
float RealDeltaTime() { return World::Get().Clock().realDeltaTime; }
double GameTime() { return World::Get().Clock().gameTime; }
double RealTimeSinceStart() { return World::Get().Clock().realTime; }
float TimeScale() { return World::Get().Clock().timeScale; }
void SetTimeScale(float scale) {
  // Zero is accepted. The comparison alone would turn away NaN but let infinity through, hence
  // isfinite.
  if (std::isfinite(scale) && scale >= 0.0f) {
    World::Get().Clock().timeScale = scale;
    return;
  }
  Log::Warning("time scale " + std::to_string(scale) +
               " refused: expected a finite number from 0; the old one is kept");
}
float FixedStep() { return World::Get().Clock().fixedStep; }
void SetFixedStep(float seconds) {
  // The shortest step itself is accepted; a refused value leaves the clock untouched.
  if (std::isfinite(seconds) && seconds >= kShortestFixedStep) {
    World::Get().Clock().fixedStep = seconds;
    return;
  }
  Log::Warning("fixed step " + std::to_string(seconds) + " s refused: expected a finite number from " +
               std::to_string(kShortestFixedStep) + " s; the old one is kept");
}
long long FrameCount() { return World::Get().Clock().frame; }
}  // namespace Time

}  // namespace pd
