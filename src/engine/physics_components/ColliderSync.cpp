// Colliders between the components and the world: their shapes made and rebuilt from what
// they are built from, the quick views that tell after an edit which of them changed, and the
// colliders the world cannot hold taken out.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ObjectPaths.h"
#include "engine/physics_components/GlueValues.h"
#include "engine/physics_components/PhysicsAccess.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "platform/Log.h"

namespace pd::engine {

namespace glue = physics_glue;

namespace {
// Out of line: only polygons and edges compare point lists.
[[gnu::noinline]] bool TakePoints(const std::vector<Vec2>& points, std::vector<Vec2>& taken) {
  if (taken == points) return false;
  taken = points;
  return true;
}

template <class T>
bool Take(const T& value, T& taken) {
  if (taken == value) return false;
  taken = value;
  return true;
}
}  // namespace

bool PhysicsSystem::ReadShapeFields(const Collider2D& c, ColliderKind kind, ShapeInputs& in) {
  bool changed = Take(c.offset.Get(), in.offset);
  switch (kind) {
    case ColliderKind::Circle:
      return Take(static_cast<const CircleCollider2D&>(c).radius.Get(), in.radius) || changed;
    case ColliderKind::Box:
      return Take(static_cast<const BoxCollider2D&>(c).size.Get(), in.size) || changed;
    case ColliderKind::Polygon:
      return TakePoints(static_cast<const PolygonCollider2D&>(c).points, in.points) || changed;
    case ColliderKind::Edge:
      return TakePoints(static_cast<const EdgeCollider2D&>(c).points, in.points) || changed;
    case ColliderKind::Other:
      break;
  }
  return changed;
}

bool PhysicsSystem::ReadScale(const Collider2D& c, ShapeInputs& in) {
  const Vec3 s3 = c.Object().GetTransform().LossyScale();
  if (in.scale.x == s3.x && in.scale.y == s3.y) return false;
  in.scale = {s3.x, s3.y};
  return true;
}

void PhysicsSystem::CreateCollider(ColliderEntry& e) {
  Collider2D& c = *e.component;
  SceneObject& o = c.Object();
  ColliderDef def;
  ReadShapeFields(c, e.kind, e.built);
  ReadScale(c, e.built);
  e.poseStamp = glue::PoseStamp(o);
  e.wasRoot = o.Parent() == nullptr;
  e.rootVersion = VersionOf(o.GetTransform());
  def.shape = WorldShapeOf(c, true);
  def.isTrigger = c.isTrigger;
  def.material = MaterialFor(c.material);
  def.user = &c;
  def.layer = o.Layer();
  e.trigger = def.isTrigger;
  e.layer = def.layer;
  e.material = c.material.Get().get();
  if (e.body) {
    e.id = physics_.AddCollider(e.body->id, def);
    e.attachedTo = e.body->id;
    e.ownStaticBody = false;
  } else {
    e.written = glue::PoseOf(o);
    e.id = physics_.AddCollider(e.written, def);
    e.attachedTo = physics_.ColliderBody(e.id);
    e.ownStaticBody = true;
  }
}

void PhysicsSystem::SyncMaterials() {
  std::erase_if(materials_, [](const MaterialEntry& m) { return m.source.expired(); });
  // Each one left is alive (nothing runs between the test and here): its raw pointer holds.
  for (MaterialEntry& m : materials_) {
    const PhysicsMaterial2D& source = *m.raw;
    if (source.Version() == m.version) continue;
    m.version = source.Version();
    m.engine->bounciness = source.Bounciness();
    m.engine->friction = source.Friction();
  }
}

int PhysicsSystem::ViewListOf(const ColliderEntry& e) {
  if (e.kind == ColliderKind::Other) return -1;
  if (e.component->Object().Parent() != nullptr) return kChildViews;
  const int onBody = e.ownStaticBody ? 0 : 1;
  switch (e.kind) {
    case ColliderKind::Circle:
      return onBody;
    case ColliderKind::Box:
      return 2 + onBody;
    case ColliderKind::Polygon:
    case ColliderKind::Edge:
      return kPointViews;
    case ColliderKind::Other:
      break;
  }
  return -1;
}

PhysicsSystem::TransformWatch PhysicsSystem::WatchFor(const ColliderEntry& e, int list) {
  if (list < 0 || list == kChildViews) return TransformWatch::None;
  return e.ownStaticBody ? TransformWatch::Place : TransformWatch::Size;
}

void PhysicsSystem::AddView(ColliderEntry& e, int list) {
  e.viewList = list;
  if (list < 0) return;
  std::vector<QuickView>& views = views_[list];
  e.view = views.size();
  views.push_back(QuickView{e.component, &e.component->Object(), &e});
  e.watch = WatchFor(e, list);
  if (e.watch != TransformWatch::None)
    PhysicsAccess::Watch(e.component->Object().GetTransform(), e.watch == TransformWatch::Place, +1);
}

void PhysicsSystem::RemoveView(ColliderEntry& e) {
  if (e.viewList < 0) return;
  // The object outlives its components, so its transform is there while they go.
  if (e.watch != TransformWatch::None)
    PhysicsAccess::Watch(e.component->Object().GetTransform(), e.watch == TransformWatch::Place, -1);
  e.watch = TransformWatch::None;
  // The last view takes its place: the views' order does not matter, the entries' does.
  std::vector<QuickView>& views = views_[e.viewList];
  views[e.view] = views.back();
  views[e.view].entry->view = e.view;
  views.pop_back();
  e.viewList = -1;
}

void PhysicsSystem::MarkFull(ColliderEntry& e) {
  e.full = true;
  fullPending_ = true;
}

void PhysicsSystem::TakeQuickView(ColliderEntry& e) {
  const int list = ViewListOf(e);
  e.full = e.out || e.rebuild || list < 0;
  fullPending_ = fullPending_ || e.full;
  if (list < 0) return;
  if (e.viewList != list || e.watch != WatchFor(e, list)) {  // it moved onto a rigid body, or off one
    RemoveView(e);
    AddView(e, list);
  }
  if (list == kChildViews || list == kPointViews) return;  // these take no bit test
  QuickView& q = views_[list][e.view];
  const Collider2D& c = *e.component;
  const SceneObject& o = c.Object();
  const Transform& t = o.GetTransform();
  q.material = c.material.Get().get();
  q.offset = glue::Bits(c.offset.Get());
  q.extent = e.kind == ColliderKind::Circle ? glue::Bits(static_cast<const CircleCollider2D&>(c).radius.Get())
                                            : glue::Bits(static_cast<const BoxCollider2D&>(c).size.Get());
  q.place = e.ownStaticBody ? VersionOf(t) : glue::Bits(t.LocalScale().XY());
  q.layer = o.Layer();
  q.trigger = c.isTrigger;
}

namespace {
std::uint64_t ExtentBits(const CircleCollider2D& c) { return glue::Bits(c.radius.Get()); }
std::uint64_t ExtentBits(const BoxCollider2D& c) { return glue::Bits(c.size.Get()); }
}  // namespace

template <class C, bool kOnBody>
bool PhysicsSystem::Poll(std::vector<QuickView>& views) {
  bool any = false;
  for (QuickView& q : views) {
    const C& c = static_cast<const C&>(*q.component);
    const SceneObject& o = *q.object;
    const Transform& t = o.GetTransform();
    // A root object (the usual case): what of its transform shapes the collider is the version
    // on its own static body, the scale on a rigid body. A child takes the slower test.
    const std::uint64_t place = kOnBody ? glue::Bits(t.LocalScale().XY()) : VersionOf(t);
    const std::uint64_t diff = (glue::Bits(c.offset.Get()) ^ q.offset) | (ExtentBits(c) ^ q.extent) |
                               (place ^ q.place) | (glue::Bits(c.material.Get().get()) ^ glue::Bits(q.material)) |
                               glue::Bits(o.Parent()) | (glue::Bits(c.isTrigger.Get()) ^ glue::Bits(q.trigger)) |
                               (glue::Bits(o.Layer()) ^ glue::Bits(q.layer));
    if (diff != 0) {
      q.entry->check = true;
      any = true;
    }
  }
  return any;
}

bool PhysicsSystem::Settled(const ColliderEntry& e) {
  if (e.kind == ColliderKind::Polygon || e.kind == ColliderKind::Edge) return false;  // its points: the full path
  const Collider2D& c = *e.component;
  const SceneObject& o = c.Object();
  const Transform& t = o.GetTransform();
  const bool root = o.Parent() == nullptr;
  const bool sameFields =
      !e.rebuild && c.isTrigger == e.trigger && o.Layer() == e.layer && c.material.Get().get() == e.material &&
      c.offset == e.built.offset &&
      (e.kind != ColliderKind::Circle || static_cast<const CircleCollider2D&>(c).radius == e.built.radius) &&
      (e.kind != ColliderKind::Box || static_cast<const BoxCollider2D&>(c).size == e.built.size);
  if (!sameFields) return false;
  if (root && e.wasRoot && e.rootVersion == VersionOf(t)) return true;  // -0 for 0, or the like
  // Without a rigid body the collider carries the pose: a transform changed up the chain
  // (or a new parent) may have moved it.
  if (e.ownStaticBody) return !root && glue::PoseStamp(o) == e.poseStamp;
  // On a rigid body the body carries the pose: only the scale shapes the collider.
  const Vec3 scale = root ? t.LocalScale() : t.LossyScale();
  return scale.x == e.built.scale.x && scale.y == e.built.scale.y;
}

void PhysicsSystem::SyncCollider(ColliderEntry& e) {
  Collider2D& c = *e.component;
  SceneObject& o = c.Object();
  // Only this glue removes colliders, and it clears the handle when it does.
  const bool onRightBody = e.body ? !e.ownStaticBody && e.body->id == e.attachedTo : e.ownStaticBody;
  if (e.rebuild || !e.id.IsSet() || !onRightBody) {
    e.rebuild = false;
    if (physics_.IsAlive(e.id)) physics_.RemoveCollider(e.id);
    CreateCollider(e);
    return;
  }
  // The scale and the pose can only have changed when a transform up the chain did (a
  // collider on a rigid body is checked here in full).
  const std::uint64_t stamp = glue::PoseStamp(o);
  const bool moved = stamp != e.poseStamp || !e.ownStaticBody;
  e.poseStamp = stamp;
  e.wasRoot = o.Parent() == nullptr;
  e.rootVersion = VersionOf(o.GetTransform());
  const bool reshaped = ReadShapeFields(c, e.kind, e.built);
  if ((moved && ReadScale(c, e.built)) || reshaped) physics_.SetColliderShape(e.id, WorldShapeOf(c, true));
  if (c.isTrigger != e.trigger) physics_.SetColliderTrigger(e.id, e.trigger = c.isTrigger);
  if (o.Layer() != e.layer) physics_.SetColliderLayer(e.id, e.layer = o.Layer());
  if (c.material.Get().get() != e.material) {
    e.material = c.material.Get().get();
    physics_.SetColliderMaterial(e.id, MaterialFor(c.material));
  }
  if (moved && e.ownStaticBody) {
    const Pose now = glue::PoseOf(o);
    if (!glue::Near(now, e.written)) {
      physics_.SetPose(e.attachedTo, now);
      e.written = now;
    }
  }
}

void PhysicsSystem::TakeOut(ColliderEntry& e, const std::string& why) {
  e.out = true;
  MarkFull(e);
  if (physics_.IsAlive(e.id)) physics_.RemoveCollider(e.id);
  e.id = {};
  Log::Warning("physics: the collider of '" + PathOf(e.component->Object()) + "' is taken out of the world: " + why);
}

void PhysicsSystem::RetryOut(ColliderEntry& e) {
  // A shape that shrank to nothing may grow back: it returns once what it is built from changes.
  const bool reshaped = ReadShapeFields(*e.component, e.kind, e.built);
  if (!ReadScale(*e.component, e.built) && !reshaped) return;
  try {
    CreateCollider(e);
    e.out = false;
    TakeQuickView(e);
    Log::Info("physics: the collider of '" + PathOf(e.component->Object()) + "' is back in the world");
  } catch (const std::invalid_argument&) {
    // still a shape the world cannot hold: it stays out, warned once
  }
}

void PhysicsSystem::SyncColliders(bool edited) {
  // The quick tests first, kind by kind, when something was edited; then, in the order the
  // colliders came, the full path for those whose test saw a difference and those that always
  // take it.
  bool changed = false;
  if (edited)
    changed = Poll<CircleCollider2D, false>(views_[0]) | Poll<CircleCollider2D, true>(views_[1]) |
              Poll<BoxCollider2D, false>(views_[2]) | Poll<BoxCollider2D, true>(views_[3]);
  // Colliders on child objects take the slower test every step; polygons and edges the full
  // path, after an edit only.
  for (QuickView& q : views_[kChildViews]) {
    q.entry->check = true;
    changed = true;
  }
  if (edited) {
    for (QuickView& q : views_[kPointViews]) {
      q.entry->check = true;
      changed = true;
    }
  }
  if (!changed && !fullPending_) return;
  fullPending_ = false;
  for (const auto& c : colliders_) {
    ColliderEntry& e = *c;
    if (!e.full && !e.check) continue;
    e.check = false;
    if (!e.full && Settled(e)) continue;
    if (e.out) {
      RetryOut(e);
    } else {
      try {
        SyncCollider(e);
        TakeQuickView(e);
      } catch (const std::invalid_argument& error) {
        TakeOut(e, error.what());
      }
    }
    fullPending_ = fullPending_ || e.full;
  }
}

}  // namespace pd::engine
