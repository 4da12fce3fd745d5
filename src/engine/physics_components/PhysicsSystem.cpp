#include "engine/physics_components/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/ObjectPaths.h"
#include "engine/physics_components/PhysicsAccess.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace pd::engine {

namespace {
PhysicsSystem* g_physics = nullptr;

BodyType ToEngine(pd::BodyType t) {
  switch (t) {
    case pd::BodyType::Kinematic:
      return BodyType::Kinematic;
    case pd::BodyType::Static:
      return BodyType::Static;
    case pd::BodyType::Dynamic:
      break;
  }
  return BodyType::Dynamic;
}

Pose PoseOf(const SceneObject& object) {
  const Transform& t = object.GetTransform();
  return Pose{t.Position().XY(), t.Rotation()};
}

bool Near(const Pose& a, const Pose& b) {
  constexpr float kEpsilon = 1e-5f;
  return std::abs(a.position.x - b.position.x) < kEpsilon && std::abs(a.position.y - b.position.y) < kEpsilon &&
         std::abs(a.angle - b.angle) < 1e-3f;
}

/// Changes whenever the object's world pose may have: a change of its transform or of any
/// transform up its parent chain, or a new parent (the chain's transforms and versions mixed).
inline std::uint64_t PoseStamp(const SceneObject& object) {
  std::uint64_t stamp = 0x9E3779B97F4A7C15ull;
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    const Transform& t = o->GetTransform();
    stamp = (stamp ^ reinterpret_cast<std::uintptr_t>(&t)) * 0x100000001B3ull;
    stamp = (stamp ^ t.Version()) * 0x100000001B3ull;
  }
  return stamp;
}

/// A value's bits: equal bits are an equal value, so one integer test compares several
/// fields (a float that turns -0 from 0 costs one needless rebuild, nothing more).
template <class T>
std::uint64_t Bits(const T& value) {
  static_assert(sizeof(T) <= sizeof(std::uint64_t) && std::is_trivially_copyable_v<T>);
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof(T));
  return bits;
}

/// Shapes need some size: Box2D rejects degenerate fixtures.
float AtLeast(float v) { return std::max(std::abs(v), 1e-4f); }

/// A rigid body's values that may change while it is in the world (pose, bullet and fixed
/// rotation aside).
BodyDef FieldsOf(const Rigidbody2D& rb) {
  BodyDef d;
  d.type = ToEngine(rb.bodyType);
  d.mass = rb.mass;
  d.gravityScale = rb.gravityScale;
  d.linearDrag = rb.linearDrag;
  d.angularDrag = rb.angularDrag;
  d.simulated = rb.simulated;
  d.fixedRotation = rb.fixedRotation;
  return d;
}

/// One test of all the fields, for the usual case that none changed.
[[gnu::always_inline]] inline bool SameFields(const Rigidbody2D& rb, const BodyDef& p) {
  const std::uint64_t diff = (Bits(rb.mass.Get()) ^ Bits(p.mass)) | (Bits(rb.gravityScale.Get()) ^ Bits(p.gravityScale)) |
                             (Bits(rb.linearDrag.Get()) ^ Bits(p.linearDrag)) |
                             (Bits(rb.angularDrag.Get()) ^ Bits(p.angularDrag)) |
                             static_cast<unsigned>((rb.simulated != p.simulated) | (ToEngine(rb.bodyType) != p.type) |
                                                   (rb.fixedRotation != p.fixedRotation));
  return diff == 0;
}
}  // namespace

ColliderShape WorldShapeOf(const Collider2D& collider, bool relativeToObject) {
  const SceneObject& o = collider.Object();
  const Vec3 s3 = o.GetTransform().LossyScale();
  const Vec2 s{s3.x, s3.y};
  const Vec2 offset = collider.offset;
  auto place = [&](Vec2 local) { return Vec2{(local.x + offset.x) * s.x, (local.y + offset.y) * s.y}; };
  (void)relativeToObject;
  if (auto* c = ComponentCast<CircleCollider2D>(&collider))
    return CircleShape{place({0, 0}), AtLeast(c->radius * std::max(std::abs(s.x), std::abs(s.y)))};
  if (auto* b = ComponentCast<BoxCollider2D>(&collider))
    return BoxShape{place({0, 0}), {AtLeast(b->size->x * s.x), AtLeast(b->size->y * s.y)}, 0.0f};
  if (auto* p = ComponentCast<PolygonCollider2D>(&collider)) {
    PolygonShape shape;
    for (Vec2 v : p->points.Get()) shape.points.push_back(place(v));
    return shape;
  }
  if (auto* e = ComponentCast<EdgeCollider2D>(&collider)) {
    EdgeShape shape;
    for (Vec2 v : e->points.Get()) shape.points.push_back(place(v));
    return shape;
  }
  return CircleShape{};
}

PhysicsSystem::PhysicsSystem() { g_physics = this; }

PhysicsSystem::~PhysicsSystem() {
  if (World::Exists()) World::Get().RemoveSystem(this);
  for (const auto& c : colliders_) PhysicsAccess::InWorld(*c->component) = false;
  for (const auto& b : bodies_) PhysicsAccess::InWorld(*b->component) = false;
  if (g_physics == this) g_physics = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() { return g_physics; }

BodyId PhysicsSystem::BodyOf(const Rigidbody2D& body) const {
  const auto found = bodyOf_.find(&body);
  return found == bodyOf_.end() ? BodyId{} : found->second->id;
}

Collider2D* PhysicsSystem::ColliderOf(void* user) const {
  const auto found = colliderOf_.find(user);
  return found == colliderOf_.end() ? nullptr : found->second->component;
}

PhysicsSystem::BodyEntry* PhysicsSystem::RegisteredBodyOn(const SceneObject& object, const Rigidbody2D* except) const {
  for (const auto& c : object.Components()) {
    auto* rb = ComponentCast<Rigidbody2D>(c.get());
    if (!rb || rb == except) continue;
    if (const auto found = bodyOf_.find(rb); found != bodyOf_.end()) return found->second;
  }
  return nullptr;
}

void PhysicsSystem::Register(Rigidbody2D& rb) {
  if (bodyOf_.contains(&rb)) return;
  auto e = std::make_unique<BodyEntry>();
  e->component = &rb;
  e->object = &rb.Object();
  BodyDef def = FieldsOf(rb);
  def.pose = PoseOf(rb.Object());
  def.bullet = rb.continuous;
  e->id = physics_.CreateBody(def);
  e->written = def.pose;
  e->poseStamp = PoseStamp(rb.Object());
  e->wasRoot = rb.Object().Parent() == nullptr;
  e->rootVersion = rb.Object().GetTransform().Version();
  e->pushed = def;
  physics_.SetVelocity(e->id, PhysicsAccess::PendingVelocity(rb));
  PhysicsAccess::InWorld(rb) = true;
  PhysicsAccess::Watch(rb.Object().GetTransform(), true, +1);  // moved by code: pushed at the next sync
  physics_edits::Note();  // the next sync looks over every body again
  BodyEntry& entry = *e;
  bodyOf_.emplace(&rb, &entry);
  bodies_.push_back(std::move(e));
  // Colliders already on the object move onto the new body at the next sync.
  for (const auto& c : rb.Object().Components()) {
    auto* collider = ComponentCast<Collider2D>(c.get());
    if (!collider) continue;
    if (const auto found = colliderOf_.find(collider); found != colliderOf_.end()) {
      found->second->body = RegisteredBodyOn(rb.Object());
      found->second->rebuild = true;
      MarkFull(*found->second);
    }
  }
}

void PhysicsSystem::Unregister(Rigidbody2D& rb) {
  const auto found = bodyOf_.find(&rb);
  if (found == bodyOf_.end()) return;
  BodyEntry* entry = found->second;
  PhysicsAccess::PendingVelocity(rb) = physics_.GetVelocity(entry->id);
  // Colliders on the body go with it; they come back on their own static bodies (or another
  // body of the object) at the next sync. The object may be half torn down: only entries are read.
  BodyEntry* next = nullptr;
  for (const auto& b : bodies_)
    if (b.get() != entry && &b->component->Object() == &rb.Object()) next = next ? next : b.get();
  for (const auto& c : colliders_) {
    if (c->body != entry) continue;
    if (!c->ownStaticBody && c->attachedTo == entry->id) {
      physics_.RemoveCollider(c->id);
      c->id = {};
    }
    c->body = next;
    c->rebuild = true;
    MarkFull(*c);
  }
  physics_.DestroyBody(entry->id);
  PhysicsAccess::InWorld(rb) = false;
  PhysicsAccess::Watch(rb.Object().GetTransform(), true, -1);
  physics_edits::Note();
  bodyOf_.erase(found);
  std::erase_if(bodies_, [&](const std::unique_ptr<BodyEntry>& b) { return b.get() == entry; });
}

void PhysicsSystem::Register(Collider2D& collider) {
  if (colliderOf_.contains(&collider)) return;
  auto e = std::make_unique<ColliderEntry>();
  e->component = &collider;
  if (ComponentCast<CircleCollider2D>(&collider))
    e->kind = ColliderKind::Circle;
  else if (ComponentCast<BoxCollider2D>(&collider))
    e->kind = ColliderKind::Box;
  else if (ComponentCast<PolygonCollider2D>(&collider))
    e->kind = ColliderKind::Polygon;
  else if (ComponentCast<EdgeCollider2D>(&collider))
    e->kind = ColliderKind::Edge;
  e->body = RegisteredBodyOn(collider.Object());
  PhysicsAccess::InWorld(collider) = true;
  ColliderEntry& entry = *e;
  colliderOf_.emplace(&collider, &entry);
  colliders_.push_back(std::move(e));
  AddView(entry, ViewListOf(entry));
  try {
    CreateCollider(entry);
    TakeQuickView(entry);
  } catch (const std::invalid_argument& error) {
    TakeOut(entry, error.what());
  }
}

void PhysicsSystem::Unregister(Collider2D& collider) {
  const auto found = colliderOf_.find(&collider);
  if (found == colliderOf_.end()) return;
  ColliderEntry* entry = found->second;
  if (physics_.IsAlive(entry->id)) physics_.RemoveCollider(entry->id);
  RemoveView(*entry);
  ForgetReports(collider);
  PhysicsAccess::InWorld(collider) = false;
  colliderOf_.erase(found);
  std::erase_if(colliders_, [&](const std::unique_ptr<ColliderEntry>& c) { return c.get() == entry; });
}

std::shared_ptr<PhysicsMaterial> PhysicsSystem::MaterialFor(const std::shared_ptr<PhysicsMaterial2D>& material) {
  if (!material) return nullptr;
  for (MaterialEntry& m : materials_)
    if (m.raw == material.get() && !m.source.expired()) return m.engine;
  auto engine = std::make_shared<PhysicsMaterial>(PhysicsMaterial{material->Bounciness(), material->Friction()});
  materials_.push_back(MaterialEntry{material, material.get(), material->Version(), engine});
  return engine;
}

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
  e.poseStamp = PoseStamp(o);
  e.wasRoot = o.Parent() == nullptr;
  e.rootVersion = o.GetTransform().Version();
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
    e.written = PoseOf(o);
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

[[gnu::always_inline]] inline void PhysicsSystem::SyncBody(BodyEntry& e) {
  Rigidbody2D& rb = *e.component;
  const SceneObject& object = *e.object;
  // A root object (the usual case) was moved by code only if its own transform changed.
  const bool still = object.Parent() == nullptr ? e.wasRoot && e.rootVersion == object.GetTransform().Version()
                                                : PoseStamp(object) == e.poseStamp;
  if (!still) PushPose(e);
  if (!SameFields(rb, e.pushed)) PushFields(e);
}

void PhysicsSystem::NoteTransform(BodyEntry& e) {
  const SceneObject& object = *e.object;
  e.poseStamp = PoseStamp(object);
  e.wasRoot = object.Parent() == nullptr;
  e.rootVersion = object.GetTransform().Version();
}

void PhysicsSystem::PushPose(BodyEntry& e) {
  NoteTransform(e);
  const Pose now = PoseOf(*e.object);
  if (!Near(now, e.written)) {
    physics_.SetPose(e.id, now);
    e.written = now;
  }
}

void PhysicsSystem::PushFields(BodyEntry& e) {
  const Rigidbody2D& rb = *e.component;
  BodyDef& p = e.pushed;
  if (rb.mass != p.mass) physics_.SetMass(e.id, p.mass = rb.mass);
  if (rb.gravityScale != p.gravityScale) physics_.SetGravityScale(e.id, p.gravityScale = rb.gravityScale);
  if (rb.linearDrag != p.linearDrag) physics_.SetLinearDrag(e.id, p.linearDrag = rb.linearDrag);
  if (rb.angularDrag != p.angularDrag) physics_.SetAngularDrag(e.id, p.angularDrag = rb.angularDrag);
  if (rb.simulated != p.simulated) physics_.SetSimulated(e.id, p.simulated = rb.simulated);
  const BodyType type = ToEngine(rb.bodyType);
  if (type != p.type) physics_.SetBodyType(e.id, p.type = type);
  p.fixedRotation = rb.fixedRotation;  // the world's body keeps what it was made with; write-backs follow this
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
  q.offset = Bits(c.offset.Get());
  q.extent = e.kind == ColliderKind::Circle ? Bits(static_cast<const CircleCollider2D&>(c).radius.Get())
                                            : Bits(static_cast<const BoxCollider2D&>(c).size.Get());
  q.place = e.ownStaticBody ? t.Version() : Bits(t.LocalScale().XY());
  q.layer = o.Layer();
  q.trigger = c.isTrigger;
}

namespace {
std::uint64_t ExtentBits(const CircleCollider2D& c) { return Bits(c.radius.Get()); }
std::uint64_t ExtentBits(const BoxCollider2D& c) { return Bits(c.size.Get()); }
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
    const std::uint64_t place = kOnBody ? Bits(t.LocalScale().XY()) : t.Version();
    const std::uint64_t diff = (Bits(c.offset.Get()) ^ q.offset) | (ExtentBits(c) ^ q.extent) | (place ^ q.place) |
                               (Bits(c.material.Get().get()) ^ Bits(q.material)) | Bits(o.Parent()) |
                               (Bits(c.isTrigger.Get()) ^ Bits(q.trigger)) | (Bits(o.Layer()) ^ Bits(q.layer));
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
  if (root && e.wasRoot && e.rootVersion == t.Version()) return true;  // -0 for 0, or the like
  // Without a rigid body the collider carries the pose: a transform changed up the chain
  // (or a new parent) may have moved it.
  if (e.ownStaticBody) return !root && PoseStamp(o) == e.poseStamp;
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
  const std::uint64_t stamp = PoseStamp(o);
  const bool moved = stamp != e.poseStamp || !e.ownStaticBody;
  e.poseStamp = stamp;
  e.wasRoot = o.Parent() == nullptr;
  e.rootVersion = o.GetTransform().Version();
  const bool reshaped = ReadShapeFields(c, e.kind, e.built);
  if ((moved && ReadScale(c, e.built)) || reshaped) physics_.SetColliderShape(e.id, WorldShapeOf(c, true));
  if (c.isTrigger != e.trigger) physics_.SetColliderTrigger(e.id, e.trigger = c.isTrigger);
  if (o.Layer() != e.layer) physics_.SetColliderLayer(e.id, e.layer = o.Layer());
  if (c.material.Get().get() != e.material) {
    e.material = c.material.Get().get();
    physics_.SetColliderMaterial(e.id, MaterialFor(c.material));
  }
  if (moved && e.ownStaticBody) {
    const Pose now = PoseOf(o);
    if (!Near(now, e.written)) {
      physics_.SetPose(e.attachedTo, now);
      e.written = now;
    }
  }
}

void PhysicsSystem::TakeOut(BodyEntry& e, const std::string& why) {
  e.out = true;
  e.outStamp = PoseStamp(e.component->Object());
  e.outFields = FieldsOf(*e.component);
  if (physics_.IsAlive(e.id)) physics_.SetSimulated(e.id, e.pushed.simulated = false);
  Log::Warning("physics: the body of '" + PathOf(e.component->Object()) + "' is taken out of the simulation: " + why);
}

void PhysicsSystem::RetryOut(BodyEntry& e) {
  const Rigidbody2D& rb = *e.component;
  const std::uint64_t stamp = PoseStamp(rb.Object());
  if (stamp == e.outStamp && SameFields(rb, e.outFields)) return;
  e.outStamp = stamp;
  e.outFields = FieldsOf(rb);
  try {
    // From the object's pose, at rest: what the world held for it may be the non-finite values
    // that took it out.
    const Pose now = PoseOf(rb.Object());
    physics_.SetPose(e.id, now);
    physics_.SetVelocity(e.id, {});
    physics_.SetAngularVelocity(e.id, 0.0f);
    e.written = now;
    NoteTransform(e);
    PushFields(e);
    e.out = false;
    e.awake = true;
    Log::Info("physics: the body of '" + PathOf(rb.Object()) + "' is back in the simulation");
  } catch (const std::invalid_argument&) {
    // still a value the world cannot take: it stays out, warned once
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

void PhysicsSystem::SyncBodies() {
  childBodies_ = 0;
  for (const auto& b : bodies_) {
    childBodies_ += b->object->Parent() != nullptr ? 1 : 0;
    if (b->out) {
      RetryOut(*b);
      continue;
    }
    try {
      SyncBody(*b);
    } catch (const std::invalid_argument& e) {
      TakeOut(*b, e.what());
    }
  }
}

void PhysicsSystem::Sync() {
  SyncMaterials();
  // Only a noted edit changes what bodies and colliders are built from, except for objects
  // under a parent, whose world pose a change up the chain may move: they are always looked at.
  const bool edited = physics_edits::count != seenEdits_;
  seenEdits_ = physics_edits::count;
  if (edited || childBodies_ > 0) SyncBodies();
  // The quick tests first, kind by kind, when something was edited; then, in the order the
  // colliders came, the full path for those whose test saw a difference and those that always
  // take it.
  bool changed = false;
  if (edited)
    changed = Poll<CircleCollider2D, false>(views_[0]) | Poll<CircleCollider2D, true>(views_[1]) |
              Poll<BoxCollider2D, false>(views_[2]) | Poll<BoxCollider2D, true>(views_[3]);
  // Point lists are compared on the full path, after an edit only.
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

void PhysicsSystem::WriteBack() {
  // The poses written here are the world's own: they change nothing the next sync must look
  // at (a body's colliders follow the body), so these writes' notes are taken as seen.
  const bool seen = physics_edits::count == seenEdits_;
  for (const auto& entry : bodies_) {
    BodyEntry& b = *entry;
    if (b.out || !b.pushed.simulated || b.pushed.type == BodyType::Static) continue;
    // A body asleep since the last write-back has not moved; one that fell asleep during this
    // step moved first, so it is read once more.
    Pose pose;
    const bool awake = physics_.AwakePose(b.id, pose);
    if (!awake && !b.awake) continue;
    if (!awake) pose = physics_.GetPose(b.id);
    b.awake = awake;
    // x - x is 0 for a finite x and NaN for an infinite or NaN one: one test for the three.
    if (!((pose.position.x - pose.position.x) + (pose.position.y - pose.position.y) + (pose.angle - pose.angle) == 0.0f)) {
      TakeOut(b, "its pose is no longer a finite number");
      continue;
    }
    if (Near(pose, b.written)) continue;
    SceneObject& object = *b.object;
    Transform& t = object.GetTransform();
    if (object.Parent() == nullptr) {
      // A root: world and local values are one, so the pose written is the pose read back.
      const Vec3 old = t.LocalPosition();
      t.SetLocalPosition({pose.position.x, pose.position.y, old.z});
      if (!b.pushed.fixedRotation) t.SetLocalRotation(pose.angle);
      b.written = Pose{pose.position, t.LocalRotation()};
    } else {
      const Vec3 old = t.Position();
      t.SetPosition({pose.position.x, pose.position.y, old.z});
      if (!b.pushed.fixedRotation) t.SetRotation(pose.angle);
      b.written = PoseOf(object);
    }
    b.wasRoot = object.Parent() == nullptr;
    b.rootVersion = t.Version();
    if (!b.wasRoot) b.poseStamp = PoseStamp(object);  // a root is checked by its version alone
  }
  if (seen) seenEdits_ = physics_edits::count;
}

void PhysicsSystem::FixedStep(float fixedStep) {
  PhysicsSettings settings = physics_.Settings();
  if (settings.fixedStep != fixedStep) {
    settings.fixedStep = fixedStep;
    physics_.SetSettings(settings);
  }
  Sync();
  TakeEvents(physics_.Step());
  WriteBack();
  Dispatch();
}

void PhysicsSystem::Deliver(const Report& report, bool toA) {
  World& world = World::Get();
  const ContactEvent& ev = report.event;
  Collider2D* const self = toA ? report.a : report.b;
  Collider2D* const other = toA ? report.b : report.a;
  const Vec2 normal = toA ? ev.normal : -ev.normal;
  const Vec2 relative = toA ? ev.relativeVelocity : -ev.relativeVelocity;
  // The collider goes with its object: while the report holds it, the object is there too.
  SceneObject& object = self->Object();
  const unsigned wanted = ev.isTrigger ? kTriggerHook : kContactHook;
  for (size_t i = 0; i < object.Components().size(); ++i) {
    Component& comp = *object.Components()[i];
    if (!(comp.Hooks() & wanted) || !comp.IsActiveAndEnabled()) continue;
    if (ev.isTrigger) {
      world.SafeCall(comp, "trigger", [&] { comp.OnTriggerBegin(*other); });
    } else {
      Contact2D contact{self, other, &other->Object(), ev.point, normal, relative};
      world.SafeCall(comp, "contact", [&] { comp.OnContactBegin(contact); });
    }
    if (!report.a || !report.b) return;  // a hook took one of them out of the world
  }
}

// Every fixture of this world is made by this glue, its user pointer the Collider2D, and right
// after the step each one is registered. A collider that leaves the world while the reports are
// handed out (disabled, or destroyed, by a hook) is cleared from them as it goes.
void PhysicsSystem::TakeEvents(const std::vector<ContactEvent>& events) {
  if (events_.size() < events.size()) events_.resize(events.size());
  eventCount_ = events.size();
  for (size_t i = 0; i < events.size(); ++i) {
    Report& report = events_[i];
    report.event = events[i];
    report.a = static_cast<Collider2D*>(events[i].userA);
    report.b = static_cast<Collider2D*>(events[i].userB);
  }
}

void PhysicsSystem::ForgetReports(const Collider2D& collider) {
  for (size_t i = 0; i < eventCount_; ++i) {
    Report& report = events_[i];
    if (report.a == &collider) report.a = nullptr;
    if (report.b == &collider) report.b = nullptr;
  }
}

void PhysicsSystem::Dispatch() {
  for (size_t i = 0; i < eventCount_; ++i) {
    const Report& report = events_[i];
    if (!report.a || !report.b) continue;
    Deliver(report, true);
    if (report.a && report.b) Deliver(report, false);
  }
  eventCount_ = 0;
}

void PhysicsSystem::ApplySceneSettings(const nlohmann::json& s) {
  PhysicsSettings settings = physics_.Settings();
  try {
    if (s.contains("gravity")) settings.gravity = {s["gravity"].at(0).get<float>(), s["gravity"].at(1).get<float>()};
    if (s.contains("velocityIterations")) settings.velocityIterations = s["velocityIterations"].get<int>();
    if (s.contains("positionIterations")) settings.positionIterations = s["positionIterations"].get<int>();
    physics_.SetSettings(settings);
  } catch (const std::exception& e) {
    // Scene files are checked as they are read; this guards settings made some other way.
    Log::Warning(std::string("scene physics settings ignored: ") + e.what());
  }
}

}  // namespace pd::engine
