/*
 * Owns all scene objects and drives their lives: creation, copying, wake, enable, start, steps,
 * disable, destroy and scene swaps. Activity is decided by comparing what an object reads as now
 * with flags for the hooks already run, so that each enable is answered by one disable.
 * Destruction is requested at any time but carried out at the end of the frame, once the steps and
 * draws are over. Changes to the tree go to a run-wide log, from which kept lists patch
 * themselves. Hooks may change the tree while it is being walked, so most walks work on a snapshot
 * or a fixed count.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/PhysicsEdits.h"
#include "engine/core/TreeChanges.h"
#include "engine/core/TreeList.h"
#include "platform/Behaviour.h"
#include "platform/FieldCodecs.h"
#include "platform/Log.h"

namespace pd::engine {

namespace {
World* g_world = nullptr;

void ChangedEverything() { RecordTreeChange(TreeChange::Kind::Everything); }

// Parents come before their children in `out`. The callers run hooks over this snapshot, since a
// hook may change the children lists.
void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (SceneObject* child : root.Children()) CollectSubtree(*child, out);
}
}  // namespace

// Marks a change at an object before and after the hooks it runs: a hook that reads a kept
// list sees the change begun, and the list is read again once the hooks are done.
class World::ChangeAround {
 public:
  ChangeAround(World& world, SceneObject& object) : world_(world), object_(&object) { world_.MarkChanged(object); }
  ~ChangeAround() {
    // The hooks may have removed the object, so it is looked up again. If they moved it to another
    // parent, this marks the root it has now.
    if (SceneObject* o = object_.Get()) world_.MarkChanged(*o);
  }
  ChangeAround(const ChangeAround&) = delete;
  ChangeAround& operator=(const ChangeAround&) = delete;

 private:
  World& world_;
  Ref<SceneObject> object_;
};

World::World() {
  if (g_world) throw std::logic_error("a second World was made while one exists");
  g_world = this;
  ChangedEverything();
}

World::~World() {
  // Runs while g_world is still set, so destroy hooks can still reach the World.
  Clear();
  g_world = nullptr;
}

World& World::Get() {
  if (!g_world) throw std::logic_error("no World exists");
  return *g_world;
}

bool World::Exists() { return g_world != nullptr; }

// ---- objects ---------------------------------------------------------------------------

SceneObject& World::NewObject(std::string name, int sceneId, SceneObject* parent) {
  auto owned = std::make_unique<StoredObject>(std::move(name));
  SceneObject& object = owned->object;
  // The map owns the object under its own address. The object lives on the heap, so `object` stays
  // valid when the owning pointer moves in.
  objects_.emplace(&object, std::move(owned));
  if (parent) {
    ObjectAccess::ParentOf(object) = parent;
    ObjectAccess::ChildrenOf(*parent).push_back(&object);
  } else {
    // Scene id and template flag go on the root only, and before AppendRoot, which logs the scene
    // id.
    ObjectAccess::SceneIdOf(object) = sceneId;
    ObjectAccess::IsTemplateRoot(object) = sceneId == kTemplateScene;
    AppendRoot(object);
  }
  MarkChanged(object);
  return object;
}

namespace {
/// Maps every object and component of an original tree to its copy while fields are copied.
class CopyContext final : public FieldContext {
 public:
  SceneObject* ResolveObject(const Json&) const override { return nullptr; }
  Json DescribeObject(const SceneObject*) const override { return nullptr; }
  // A reference to something outside the copied tree stays as it is. If a copied object points to
  // its own child and to a shared target, the copy points to the copied child and to the same
  // shared target.
  SceneObject* Remap(SceneObject* o) const override {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* Remap(Component* c) const override {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
  std::unordered_map<SceneObject*, SceneObject*> objects;
  std::unordered_map<Component*, Component*> components;
};

// First of two passes: it builds all objects and components and records each pair in `ctx`. Fields
// wait for CopyFields, because a field may refer to an object further on in the tree that has no
// copy yet.
SceneObject& CopyStructure(World& world, const SceneObject& from, SceneObject* parent, int sceneId, CopyContext& ctx) {
  SceneObject& to = world.NewObject(from.Name(), sceneId, parent);
  to.SetTag(from.Tag());
  to.SetLayer(from.Layer());
  // Set directly, as SetActive would refresh the activity and could run hooks on a half-built
  // copy.
  ObjectAccess::SetActiveSelfQuietly(to, from.ActiveSelf());
  Transform& t = to.GetTransform();
  t.SetLocalPosition(from.GetTransform().LocalPosition());
  t.SetLocalScale(from.GetTransform().LocalScale());
  t.SetLocalRotation(from.GetTransform().LocalRotation());
  ctx.objects[const_cast<SceneObject*>(&from)] = &to;
  for (const auto& c : from.Components()) {
    const ComponentType& type = c->Type();
    if (!type.create) throw std::logic_error("component type " + type.name + " cannot be copied");
    std::unique_ptr<Component> made = type.create();
    ComponentAccess::SetEnabledQuietly(*made, c->Enabled());
    Component* raw = made.get();
    ComponentAccess::ObjectOf(*raw) = &to;
    // Added straight to the list, not through AddComponent, so no hook runs before the fields are
    // copied. The order matches the original's, which CopyFields relies on.
    ObjectAccess::ComponentsOf(to).push_back(std::move(made));
    ctx.components[c.get()] = raw;
  }
  for (SceneObject* child : from.Children()) CopyStructure(world, *child, &to, sceneId, ctx);
  return to;
}

// Pairs components by index, so the copy's component lists must be just as CopyStructure left
// them.
void CopyFields(const SceneObject& from, const CopyContext& ctx) {
  SceneObject* to = ctx.Remap(const_cast<SceneObject*>(&from));
  const auto& fromComponents = from.Components();
  const auto& toComponents = to->Components();
  for (size_t i = 0; i < fromComponents.size(); ++i) {
    for (const FieldInfo& f : fromComponents[i]->Type().fields)
      if (f.copy) f.copy(*fromComponents[i], *toComponents[i], ctx);
  }
  for (SceneObject* child : from.Children()) CopyFields(*child, ctx);
}
}  // namespace

// Runs no wake or enable hooks itself: the copy sleeps until it is activated.
SceneObject& World::Copy(const SceneObject& original, SceneObject* parent, int sceneId) {
  CopyContext ctx;
  SceneObject& copy = CopyStructure(*this, original, parent, sceneId, ctx);
  CopyFields(original, ctx);
  MarkChanged(copy);
  return copy;
}

// Flags the whole subtree but queues just its top; the removal happens in EndOfFrame. A later
// request for a flagged descendant returns at once. If a child was queued before its parent, both
// are in the queue, and whichever is gone by its turn is skipped.
void World::RequestDestroy(SceneObject& object) {
  if (object.IsDestroyPending()) return;
  std::vector<SceneObject*> subtree;
  CollectSubtree(object, subtree);
  for (SceneObject* o : subtree) ObjectAccess::DestroyPending(*o) = true;
  pendingDestroy_.emplace_back(&object);
  MarkChanged(object);  // lists that leave out objects on their way out see it at once
}

void World::KeepAcrossScenes(SceneObject& object) {
  if (object.Parent()) {
    Log::Warning("only a root object can survive scene loads: " + object.Name());
    return;
  }
  ObjectAccess::SceneIdOf(object) = kSurvivorScene;
  ChangedEverything();  // it moves to the survivors' place in the live order
}

std::uint64_t World::StructureVersion() { return CurrentTreeVersion(); }

namespace {
// The tree-change log (TreeChanges.h): kept here, beside the changes it records.
// Run-wide, so that a list kept from an earlier world never mistakes a new one for it.
std::uint64_t g_treeVersion = 0;
// Versions in here rise by one per entry, which lets TreeChangesSince search by halves.
std::vector<TreeChange> g_treeChanges;
std::uint64_t g_oldestCovered = 0;  // every change after this version is in the log
// Enough for many frames of spawning; a list that was not read for longer gathers everything.
constexpr std::size_t kLogLimit = 8192;
}  // namespace

// A full log drops its older half. At the first overflow versions 1 to 4096 go and g_oldestCovered
// becomes 4096: a list last read at 4096 can still patch from 4097 on, one at 4095 must gather
// everything.
std::uint64_t RecordTreeChange(TreeChange::Kind kind, const SceneObject* root, int sceneId) {
  if (g_treeChanges.size() >= kLogLimit) {
    const auto dropped = static_cast<std::ptrdiff_t>(kLogLimit / 2);
    g_oldestCovered = g_treeChanges[static_cast<std::size_t>(dropped) - 1].version;
    g_treeChanges.erase(g_treeChanges.begin(), g_treeChanges.begin() + dropped);
  }
  g_treeChanges.push_back({++g_treeVersion, kind, root, sceneId});
  return g_treeVersion;
}

std::uint64_t CurrentTreeVersion() { return g_treeVersion; }

// Gives an empty span when nothing changed since `version`. The span points into the log itself,
// so it holds only until the next change is recorded.
std::optional<std::span<const TreeChange>> TreeChangesSince(std::uint64_t version) {
  if (version < g_oldestCovered) return std::nullopt;
  const auto first = std::upper_bound(g_treeChanges.begin(), g_treeChanges.end(), version,
                                      [](std::uint64_t v, const TreeChange& c) { return v < c.version; });
  // From an index, not an iterator pair: the browser build's older C++ library lacks that constructor.
  return std::span<const TreeChange>(g_treeChanges).subspan(static_cast<std::size_t>(first - g_treeChanges.begin()));
}

TreeListCounts& TreeListTally() {
  static TreeListCounts counts;
  return counts;
}

// Logs the root, not the object, because kept lists hold their entries in one slice per root.
void World::MarkChanged(const SceneObject& object) {
  RecordTreeChange(TreeChange::Kind::SubtreeChanged, &object.Root());
}

// New roots go to the end; TreeList places a new slice on that assumption.
void World::AppendRoot(SceneObject& object) {
  roots_.push_back(&object);
  RecordTreeChange(TreeChange::Kind::RootAdded, &object, object.SceneId());
}

void World::RemoveRoot(SceneObject& object) {
  std::erase(roots_, &object);
  RecordTreeChange(TreeChange::Kind::RootRemoved, &object);
}

// The flags are indexed from kSurvivorScene, which has slot 0: a scene two ids above it uses slot
// 2, and the list grows to three slots, with any skipped one not live.
void World::SetSceneLive(int sceneId, bool live) {
  const auto at = static_cast<size_t>(sceneId - kSurvivorScene);
  if (at >= sceneLive_.size()) sceneLive_.resize(at + 1, false);
  sceneLive_[at] = live;
  ChangedEverything();
}

std::vector<SceneObject*> World::LiveRoots() const {
  std::vector<SceneObject*> out;
  ForEachLiveRoot(*this, [&out](SceneObject& root) { out.push_back(&root); });
  return out;
}

// Gathers all objects before the first visit, so `visit` may add or reparent objects without
// upsetting the walk. It must not free any, as the snapshot holds plain pointers; RequestDestroy
// is fine because it defers the removal.
void World::ForEachLiveObject(const std::function<void(SceneObject&)>& visit) const {
  std::vector<SceneObject*> all;
  for (SceneObject* r : LiveRoots()) CollectSubtree(*r, all);
  for (SceneObject* o : all) visit(*o);
}

void World::ReportHookFailure(Component& component, const char* hookName, const std::exception& e) {
  Log::Error(std::string(hookName) + " of " + component.Type().name + " on '" + component.Object().Name() +
             "' failed: " + e.what());
}

// Brings a component as far as its state allows: wake once in its life, enable if it is switched
// on, and a queued start if it never started. A component that is switched off on an active object
// wakes here but is enabled only when SetEnabled leads back to this method, which then skips the
// wake.
void World::WakeAndEnable(Component& c) {
  Ref<Component> alive(c);
  if (!ComponentAccess::Awake(c)) {
    // Set before the hook, so that a wake which leads back here does not wake the component twice.
    ComponentAccess::Awake(c) = true;
    const unsigned hooks = c.Hooks();
    if (hooks & kFrameHook) frameList_.emplace_back(&c);
    if (hooks & kPhysicsStepHook) physicsStepList_.emplace_back(&c);
    SafeCall(c, "wake", [&] { c.OnWake(); });
  }
  if (!alive || !c.Object().ActiveInHierarchy()) return;  // the wake may deactivate its own object
  if (c.Enabled() && !ComponentAccess::EnabledCalled(c)) {
    ComponentAccess::EnabledCalled(c) = true;
    SafeCall(c, "enable", [&] { c.OnEnable(); });
    // Only queued: the start runs in RunPendingStarts. Switching off and on before then can queue
    // it twice, which the Started check there absorbs.
    if (alive && !ComponentAccess::Started(c)) pendingStarts_.emplace_back(&c);
  }
}

// Wakes and enables the parts of the subtree that read active and were not active before; objects
// switched off themselves, and those below them, are passed over.
void World::Activate(SceneObject& object) {
  const ChangeAround change(*this, object);
  std::vector<SceneObject*> subtree;
  CollectSubtree(object, subtree);
  for (SceneObject* o : subtree) {
    if (!o->ActiveInHierarchy() || ObjectAccess::WasActive(*o)) continue;
    // Set before the wakes, so a component added by one of them is woken at once by
    // ComponentAdded. The loop may then reach it again, where its flags make the second call do
    // nothing.
    ObjectAccess::WasActive(*o) = true;
    Ref<SceneObject> alive(o);
    // Index loop: a wake may add components to its own object.
    for (size_t i = 0; alive && i < o->Components().size(); ++i) {
      // A hook may have switched the object off. Deactivate then cleared WasActive, so the next
      // activation goes through the components again and wakes the remaining ones.
      if (!o->ActiveInHierarchy()) break;
      WakeAndEnable(*o->Components()[i]);
    }
  }
}

// An object that was active stops its routines and runs the disable hooks it owes.
void World::GoInactive(SceneObject& object) {
  // Both this flag and EnabledCalled are cleared before the hooks run, so a hook that triggers
  // another refresh does not cause a second disable.
  ObjectAccess::WasActive(object) = false;
  for (const auto& c : object.Components()) {
    if (auto* b = ComponentCast<Behaviour>(c.get())) routines_.StopAll(*b);
    if (ComponentAccess::EnabledCalled(*c)) {
      ComponentAccess::EnabledCalled(*c) = false;
      SafeCall(*c, "disable", [&] { c->OnDisable(); });
    }
  }
}

// Expects the reason for the inactivity, such as a cleared flag or a scene no longer live, to be
// in place already: objects that still read active are skipped.
void World::Deactivate(SceneObject& object) {
  const ChangeAround change(*this, object);
  std::vector<SceneObject*> subtree;
  CollectSubtree(object, subtree);
  for (SceneObject* o : subtree) {
    if (o->ActiveInHierarchy() || !ObjectAccess::WasActive(*o)) continue;
    GoInactive(*o);
  }
}

void World::RefreshActivity(SceneObject& object) {
  MarkChanged(object);
  // Templates are marked as changed but never run hooks from here.
  if (object.IsTemplate()) return;
  if (object.ActiveInHierarchy())
    Activate(object);
  else
    Deactivate(object);
}

void World::ComponentAdded(Component& component) {
  const ChangeAround change(*this, component.Object());
  // An object that reads active but has not been through Activate yet is left alone: Activate will
  // wake this component together with the others.
  if (component.Object().ActiveInHierarchy() && ObjectAccess::WasActive(component.Object())) WakeAndEnable(component);
}

void World::ComponentEnabledChanged(Component& c) {
  const ChangeAround change(*this, c.Object());
  // Nothing to do for a component that has not woken or whose object is inactive: the flag is read
  // when the object is activated.
  if (!ComponentAccess::Awake(c) || !c.Object().ActiveInHierarchy()) return;
  if (c.Enabled() && !ComponentAccess::EnabledCalled(c)) {
    WakeAndEnable(c);
  } else if (!c.Enabled() && ComponentAccess::EnabledCalled(c)) {
    ComponentAccess::EnabledCalled(c) = false;
    SafeCall(c, "disable", [&] { c.OnDisable(); });
  }
}

// ---- scenes ----------------------------------------------------------------------------

void World::SwapActiveScene(int sceneId) {
  const int previous = activeSceneId_;
  // Id 0 stands for no active scene, as after Clear, so there is nothing to unload.
  if (previous != 0 && previous != sceneId) UnloadScene(previous);
  activeSceneId_ = sceneId;
  // Must come before the Activate calls, since objects of a scene that is not live read as
  // inactive and would be skipped.
  SetSceneLive(sceneId, true);
  // Every wake and enable of the scene runs before any of its starts (those run in step 2).
  std::vector<SceneObject*> roots;
  for (SceneObject* r : roots_)
    if (r->SceneId() == sceneId) roots.push_back(r);
  for (SceneObject* r : roots) {
    Ref<SceneObject> alive(r);
    if (alive) Activate(*r);
  }
}

// Tears a scene down in stages: systems are told while it is still intact, then come the disable
// hooks, the destroy hooks and finally the freeing of the objects.
void World::UnloadScene(int sceneId) {
  for (EngineSystem* s : systems_) s->SceneUnloading(sceneId);
  std::vector<SceneObject*> roots;
  for (SceneObject* r : roots_)
    if (r->SceneId() == sceneId) roots.push_back(r);
  // Disable everything first, then destroy: a destroy hook may still look at its neighbours.
  SetSceneLive(sceneId, false);
  // Finds the objects inactive because the scene has just stopped being live, and so runs the
  // disable hooks they owe.
  for (SceneObject* r : roots) Deactivate(*r);
  // Every hook first, then one pass over the roots and one over the objects: the unload takes
  // time linear in the scene's size (one erase per root would be quadratic).
  for (SceneObject* r : roots) RunDestroyHooks(*r);
  const std::unordered_set<const SceneObject*> leaving(roots.begin(), roots.end());
  // Bypasses RemoveRoot, so no RootRemoved entries are logged; the Everything change at the end
  // covers them all.
  std::erase_if(roots_, [&leaving](const SceneObject* r) { return leaving.contains(r); });
  for (SceneObject* r : roots) FreeSubtree(*r);
  frameListDirty_ = true;
  ChangedEverything();
}

// Frees a scene's objects without running any hooks; Clear uses it for scenes that are not live.
// The roots are copied first because DestroyNow edits roots_.
void World::DiscardScene(int sceneId) {
  std::vector<SceneObject*> roots;
  for (SceneObject* r : roots_)
    if (r->SceneId() == sceneId) roots.push_back(r);
  for (SceneObject* r : roots) DestroyNow(*r, false);
}

// ---- frame -----------------------------------------------------------------------------

void World::AddSystem(EngineSystem* system) { systems_.push_back(system); }
// Systems are held as plain pointers and not owned, so one must be taken out before it dies.
void World::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

// Runs one frame in its fixed order. The real delta is capped first, so a long stall does not call
// for a flood of physics steps: with a maximum of 0.25 and a time scale of 0.5, a delta of 1
// second counts as 0.25 real and 0.125 game seconds. realTime adds up the capped value too. At
// time scale 0 no game time passes, yet starts, frame steps and drawing go on.
void World::Frame(double realDelta) {
  Clockwork& c = clock_;
  const double real = std::min(realDelta, static_cast<double>(c.maximumDelta));
  const double game = real * c.timeScale;
  c.realDeltaTime = static_cast<float>(real);
  c.deltaTime = static_cast<float>(game);
  c.realTime += real;
  c.gameTime += game;
  c.physicsAccumulator += game;
  ++c.frame;

  for (EngineSystem* s : systems_) s->SampleInput();  // 1
  RunPendingStarts();                                // 2
  RunPhysics();                                      // 3
  RunPendingStarts();  // copies made by contacts start before their first frame step
  RunFrameSteps();                                   // 4
  routines_.ResumeFrameWaits(c);                     // 5
  for (EngineSystem* s : systems_) s->Advance(c.deltaTime, c.realDeltaTime);  // 6
  // A loop of its own, so that all systems have advanced before the first one draws.
  for (EngineSystem* s : systems_) s->Draw();
  EndOfFrame();                                      // 7
}

void World::RunPendingStarts() {
  // Starts may make copies that queue more starts: run until the queue is empty.
  while (!pendingStarts_.empty()) {
    std::vector<Ref<Component>> batch;
    // Taking the queue out leaves pendingStarts_ free to grow while the batch runs.
    batch.swap(pendingStarts_);
    for (Ref<Component>& r : batch) {
      Component* c = r.Get();
      // A component that is switched off by now loses its place in the queue; enabling it again
      // queues it anew, as it has not started.
      if (!c || ComponentAccess::Started(*c) || !c->IsActiveAndEnabled()) continue;
      ComponentAccess::Started(*c) = true;
      SafeCall(*c, "start", [&] { c->OnStart(); });
    }
  }
}

// Spends the gathered game time in whole fixed steps and keeps the rest for the next frame: with a
// step of 0.02 and 0.05 gathered, two steps run and about 0.01 remains.
void World::RunPhysics() {
  Clockwork& c = clock_;
  const float savedDelta = c.deltaTime;
  // The small tolerance lets a step run when rounding left the sum a hair short of it; the
  // remainder may then dip just below zero. A fixed step of 0 or less switches physics off.
  while (c.fixedStep > 0.0f && c.physicsAccumulator + 1e-7 >= c.fixedStep) {
    c.physicsAccumulator -= c.fixedStep;
    c.inFixedStep = true;
    // Hooks that read deltaTime during a step get the step's length; the frame's own value is put
    // back after each step.
    c.deltaTime = c.fixedStep;
    // The count is fixed and the list is read by index, because a hook can add entries and make it
    // reallocate. A component woken during these steps waits for a later frame, as its start runs
    // only after this method.
    const size_t count = physicsStepList_.size();
    for (size_t i = 0; i < count; ++i) {
      Component* comp = physicsStepList_[i].Get();
      if (!comp || !ComponentAccess::Started(*comp) || !comp->IsActiveAndEnabled()) continue;
      SafeCall(*comp, "physics step", [&] { comp->OnPhysicsStep(); });
    }
    // The systems step after the component hooks, so they work with what the hooks have just set.
    for (EngineSystem* s : systems_) s->FixedStep(c.fixedStep);
    c.inFixedStep = false;
    c.deltaTime = savedDelta;
  }
}

void World::RunFrameSteps() {
  const size_t count = frameList_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* comp = frameList_[i].Get();
    if (!comp) {
      // Dead entries are only noted here and erased in CompactFrameList, so that indexes stay
      // steady during the walk.
      frameListDirty_ = true;
      continue;
    }
    if (!ComponentAccess::Started(*comp) || !comp->IsActiveAndEnabled()) continue;
    SafeCall(*comp, "frame step", [&] { comp->OnFrame(); });
  }
}

// Objects whose destruction was requested go before the scene swap, and the second removal takes
// those requested during the swap. Compaction comes last, once neither step list is being walked.
void World::EndOfFrame() {
  clock_.inEndOfFrame = true;
  routines_.ResumeEndOfFrameWaits(clock_);
  clock_.inEndOfFrame = false;
  RemoveDestroyed();
  if (sceneSwapper_) sceneSwapper_();
  RemoveDestroyed();
  CompactFrameList();
}

void World::RemoveDestroyed() {
  // Destroy hooks may request more destruction, so batches are taken until none is left.
  while (!pendingDestroy_.empty()) {
    std::vector<Ref<SceneObject>> batch;
    batch.swap(pendingDestroy_);
    for (Ref<SceneObject>& r : batch)
      if (SceneObject* o = r.Get()) DestroyNow(*o, true);
  }
}

// Frees at once rather than at the end of the frame. Without hooks the subtree is still flagged as
// on its way out.
void World::DestroyNow(SceneObject& object, bool runHooks) {
  if (runHooks) {
    RunDestroyHooks(object);
  } else {
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    for (SceneObject* o : subtree) ObjectAccess::DestroyPending(*o) = true;
  }
  // Must precede Detach: MarkChanged climbs the parent links to find the root, and Detach cuts
  // them.
  MarkChanged(object);  // its root's subtree, when it was not a root itself
  Detach(object);       // and when it was, the roots
  FreeSubtree(object);
  frameListDirty_ = true;
}

// The disable hooks of the whole subtree come before its first destroy hook, parents ahead of
// children in both rounds. Components that never woke get no destroy hook.
void World::RunDestroyHooks(SceneObject& object) {
  std::vector<SceneObject*> subtree;
  CollectSubtree(object, subtree);
  for (SceneObject* o : subtree) ObjectAccess::DestroyPending(*o) = true;
  // Inactive first so the subtree reads as inactive to its own disable hooks.
  for (SceneObject* o : subtree) {
    if (!ObjectAccess::WasActive(*o)) continue;
    GoInactive(*o);
  }
  for (SceneObject* o : subtree)
    for (const auto& c : o->Components())
      if (ComponentAccess::Awake(*c)) SafeCall(*c, "destroy", [&] { c->OnDestroy(); });
}

// Takes the object out of its parent's list or the roots without freeing it. FreeSubtree relies on
// this, or on UnloadScene's own pass over the roots, to leave no pointer to the top object behind.
void World::Detach(SceneObject& object) {
  if (SceneObject* parent = object.Parent()) {
    std::erase(ObjectAccess::ChildrenOf(*parent), &object);
  } else {
    RemoveRoot(object);
  }
  ObjectAccess::ParentOf(object) = nullptr;
  physics_edits::Note();
}

// The subtree as it is after its hooks (which may have added children); children go before
// their parent, and none is erased from a children list that goes with it.
void World::FreeSubtree(SceneObject& object) {
  std::vector<SceneObject*> subtree;
  CollectSubtree(object, subtree);
  // The list has parents first, so walking it backwards frees children first.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    ObjectAccess::ParentOf(**it) = nullptr;
    ObjectAccess::ChildrenOf(**it).clear();
    objects_.erase(*it);
  }
}

void World::CompactFrameList() {
  if (!frameListDirty_) return;
  std::erase_if(frameList_, [](const Ref<Component>& r) { return !r; });
  std::erase_if(physicsStepList_, [](const Ref<Component>& r) { return !r; });
  frameListDirty_ = false;
}

// Reaches woken components in live scenes, including those that are switched off or on inactive
// objects.
void World::BroadcastPause(bool paused) {
  ForEachLiveObject([&](SceneObject& o) {
    for (const auto& c : o.Components())
      if (ComponentAccess::Awake(*c)) SafeCall(*c, "pause", [&] { c->OnPause(paused); });
  });
}

void World::BroadcastQuit() {
  ForEachLiveObject([&](SceneObject& o) {
    for (const auto& c : o.Components())
      if (ComponentAccess::Awake(*c)) SafeCall(*c, "quit", [&] { c->OnQuit(); });
  });
}

// Empties the world for a restart or its end, survivors included. Systems and the scene swapper
// stay in place.
void World::Clear() {
  // Routines go first, while their owners still exist.
  routines_.Clear();
  // The distinct scene ids are gathered beforehand, because unloading and discarding both edit
  // roots_.
  std::vector<int> scenes;
  for (SceneObject* r : roots_)
    if (std::find(scenes.begin(), scenes.end(), r->SceneId()) == scenes.end()) scenes.push_back(r->SceneId());
  for (int id : scenes) {
    // Live scenes get their disable and destroy hooks; the others are dropped without any.
    if (IsSceneLive(id))
      UnloadScene(id);
    else
      DiscardScene(id);
  }
  // Whatever the hooks above created in the meantime goes here, with no hooks of its own.
  roots_.clear();
  objects_.clear();
  frameList_.clear();
  physicsStepList_.clear();
  pendingStarts_.clear();
  pendingDestroy_.clear();
  // Slot 0 is the survivors' scene, live from the start; other scenes must be made live again.
  sceneLive_ = {true};
  activeSceneId_ = 0;
  clock_ = Clockwork{};
  // The version goes on counting instead of restarting, so a list kept from before the clear sees
  // that it is out of date.
  ChangedEverything();
}

}  // namespace pd::engine
