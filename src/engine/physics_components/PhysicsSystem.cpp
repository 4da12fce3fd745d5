// The physics system's life: bodies and colliders coming and going, the order of a fixed step
// (sync, step, write-back, contact reports), materials and the scene's world settings.
#include "engine/physics_components/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/physics_components/GlueValues.h"
#include "engine/physics_components/PhysicsAccess.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace pd::engine {

namespace glue = physics_glue;

namespace {
PhysicsSystem* g_physics = nullptr;
}  // namespace

// The result is scaled but neither turned nor moved: it lies in the object's axes about its
// origin, and Bounds adds rotation and position itself.
ColliderShape WorldShapeOf(const Collider2D& collider, bool relativeToObject) {
  const SceneObject& o = collider.Object();
  const Vec3 s3 = o.GetTransform().LossyScale();
  const Vec2 s{s3.x, s3.y};
  const Vec2 offset = collider.offset;
  // The offset is added before scaling, so it grows with the object: local x 1 with offset 0.5 and
  // scale 2 gives 3.
  auto place = [&](Vec2 local) { return Vec2{(local.x + offset.x) * s.x, (local.y + offset.y) * s.y}; };
  (void)relativeToObject;
  // A circle cannot be stretched, so the larger scale counts, without its sign: radius 1 under
  // scale (2, -3) becomes 3.
  if (auto* c = ComponentCast<CircleCollider2D>(&collider))
    return CircleShape{place({0, 0}), glue::AtLeast(c->radius * std::max(std::abs(s.x), std::abs(s.y)))};
  if (auto* b = ComponentCast<BoxCollider2D>(&collider))
    return BoxShape{place({0, 0}), {glue::AtLeast(b->size->x * s.x), glue::AtLeast(b->size->y * s.y)}, 0.0f};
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
  // Components may outlive the system. With the flag cleared, their destructors do not try to
  // unregister and their getters use the plain fields.
  for (const auto& c : colliders_) PhysicsAccess::InWorld(*c->component) = false;
  for (const auto& b : bodies_) PhysicsAccess::InWorld(*b->component) = false;
  // A system constructed later has taken the pointer over, and then it must stay.
  if (g_physics == this) g_physics = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() { return g_physics; }

BodyId PhysicsSystem::BodyOf(const Rigidbody2D& body) const {
  const auto found = bodyOf_.find(&body);
  return found == bodyOf_.end() ? BodyId{} : found->second->id;
}

// The pointer serves only as a key and is never dereferenced, so one that is not registered gives
// null.
Collider2D* PhysicsSystem::ColliderOf(void* user) const {
  const auto found = colliderOf_.find(user);
  return found == colliderOf_.end() ? nullptr : found->second->component;
}

PhysicsSystem::BodyEntry* PhysicsSystem::RegisteredBodyOn(const SceneObject& object, const Rigidbody2D* except) const {
  for (const auto& c : object.Components()) {
    auto* rb = ComponentCast<Rigidbody2D>(c.get());
    if (!rb || rb == except) continue;
    // A body that is not registered, such as a disabled one, is passed over, and the search goes
    // on to the next on the object.
    if (const auto found = bodyOf_.find(rb); found != bodyOf_.end()) return found->second;
  }
  return nullptr;
}

void PhysicsSystem::Register(Rigidbody2D& rb) {
  if (bodyOf_.contains(&rb)) return;
  auto e = std::make_unique<BodyEntry>();
  e->component = &rb;
  e->object = &rb.Object();
  BodyDef def = glue::FieldsOf(rb);
  def.pose = glue::PoseOf(rb.Object());
  def.bullet = rb.continuous;
  e->id = physics_.CreateBody(def);
  // The pose and fields are recorded as the world now has them, so later syncs can tell what has
  // changed since.
  e->written = def.pose;
  NoteTransform(*e);
  e->pushed = def;
  physics_.SetVelocity(e->id, PhysicsAccess::PendingVelocity(rb));
  PhysicsAccess::InWorld(rb) = true;
  PhysicsAccess::Watch(rb.Object().GetTransform(), true, +1);  // moved by code: pushed at the next sync
  physics_edits::Note();  // the next sync looks over every body again
  // The reference stays good after the move below, since the entry itself lives on the heap.
  BodyEntry& entry = *e;
  bodyOf_.emplace(&rb, &entry);
  bodies_.push_back(std::move(e));
  // Colliders already on the object move onto the new body at the next sync.
  for (const auto& c : rb.Object().Components()) {
    auto* collider = ComponentCast<Collider2D>(c.get());
    if (!collider) continue;
    if (const auto found = colliderOf_.find(collider); found != colliderOf_.end()) {
      // Asks for the first registered body instead of taking this one: with two bodies on the
      // object, component order decides. The lookup needs the bodyOf_ entry made above.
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
  // Must be read before DestroyBody, as Register gives this velocity to the body it makes.
  PhysicsAccess::PendingVelocity(rb) = physics_.GetVelocity(entry->id);
  // Colliders on the body go with it; they come back on their own static bodies (or another
  // body of the object) at the next sync. The object may be half torn down: only entries are read.
  BodyEntry* next = nullptr;
  for (const auto& b : bodies_)
    if (b.get() != entry && b->object == entry->object) next = next ? next : b.get();
  for (const auto& c : colliders_) {
    if (c->body != entry) continue;
    // Only a shape attached to this very body is removed. The handle is cleared too, so that it
    // does not name a shape that went with the body.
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
  // Balances the +1 from Register; without it the transform would count a watcher that is gone.
  PhysicsAccess::Watch(entry->object->GetTransform(), true, -1);
  physics_edits::Note();
  bodyOf_.erase(found);
  // Comes last because it frees the entry, which the lines above still use.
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
  // Null when the object has no registered body, and the collider then gets a static body of its
  // own.
  e->body = RegisteredBodyOn(collider.Object());
  PhysicsAccess::InWorld(collider) = true;
  ColliderEntry& entry = *e;
  colliderOf_.emplace(&collider, &entry);
  colliders_.push_back(std::move(e));
  AddView(entry, ViewListOf(entry));
  // A shape the world refuses takes only this collider out, with a warning, and enabling the
  // object goes on. Other kinds of exception still reach the caller.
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
  // The shape may already be gone, for instance when its rigid body was unregistered and no sync
  // has run since.
  if (physics_.IsAlive(entry->id)) physics_.RemoveCollider(entry->id);
  RemoveView(*entry);
  // Reports still waiting hold a pointer to this collider, which would dangle once it is
  // destroyed.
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

void PhysicsSystem::Sync() {
  SyncMaterials();
  // Only a noted edit changes what bodies and colliders are built from, except for objects
  // under a parent, whose world pose a change up the chain may move: they are always looked at.
  const bool edited = physics_edits::count != seenEdits_;
  // Taken before anything is pushed, so an edit noted during the push still counts as new at the
  // next sync.
  seenEdits_ = physics_edits::count;
  if (edited || childBodies_ > 0) SyncBodies();
  SyncColliders(edited);
}

void PhysicsSystem::FixedStep(float fixedStep) {
  PhysicsSettings settings = physics_.Settings();
  if (settings.fixedStep != fixedStep) {
    settings.fixedStep = fixedStep;
    physics_.SetSettings(settings);
  }
  // The order matters: an object moved by code must reach the world before the step, or the
  // write-back would work from its old pose. Poses are written back before Dispatch, so behaviours
  // handling a contact see where the objects ended up.
  Sync();
  TakeEvents(physics_.Step());
  WriteBack();
  Dispatch();
}

void PhysicsSystem::ApplySceneSettings(const nlohmann::json& s) {
  // Starting from the current settings keeps the value of any key the scene leaves out.
  PhysicsSettings settings = physics_.Settings();
  try {
    if (s.contains("gravity")) settings.gravity = {s["gravity"].at(0).get<float>(), s["gravity"].at(1).get<float>()};
    if (s.contains("velocityIterations")) settings.velocityIterations = s["velocityIterations"].get<int>();
    if (s.contains("positionIterations")) settings.positionIterations = s["positionIterations"].get<int>();
    // Applied once, after every key was read, so a bad value discards them all: a valid gravity
    // beside a velocityIterations of "many" is not applied either.
    physics_.SetSettings(settings);
  } catch (const std::exception& e) {
    // Scene files are checked as they are read; this guards settings made some other way.
    Log::Warning(std::string("scene physics settings ignored: ") + e.what());
  }
}

}  // namespace pd::engine
