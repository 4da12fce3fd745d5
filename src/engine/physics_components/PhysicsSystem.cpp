#include "engine/physics_components/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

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

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
  if (a.index() != b.index()) return false;
  if (auto* c = std::get_if<CircleShape>(&a)) {
    const auto& d = std::get<CircleShape>(b);
    return c->center == d.center && c->radius == d.radius;
  }
  if (auto* c = std::get_if<BoxShape>(&a)) {
    const auto& d = std::get<BoxShape>(b);
    return c->center == d.center && c->size == d.size && c->angle == d.angle;
  }
  if (auto* c = std::get_if<PolygonShape>(&a)) return c->points == std::get<PolygonShape>(b).points;
  return std::get<EdgeShape>(a).points == std::get<EdgeShape>(b).points;
}

/// Shapes need some size: Box2D rejects degenerate fixtures.
float AtLeast(float v) { return std::max(std::abs(v), 1e-4f); }
}  // namespace

ColliderShape WorldShapeOf(const Collider2D& collider, bool relativeToObject) {
  const SceneObject& o = collider.Object();
  const Vec3 s3 = o.GetTransform().LossyScale();
  const Vec2 s{s3.x, s3.y};
  auto place = [&](Vec2 local) { return Vec2{(local.x + collider.offset.x) * s.x, (local.y + collider.offset.y) * s.y}; };
  (void)relativeToObject;
  if (auto* c = dynamic_cast<const CircleCollider2D*>(&collider))
    return CircleShape{place({0, 0}), AtLeast(c->radius * std::max(std::abs(s.x), std::abs(s.y)))};
  if (auto* b = dynamic_cast<const BoxCollider2D*>(&collider))
    return BoxShape{place({0, 0}), {AtLeast(b->size.x * s.x), AtLeast(b->size.y * s.y)}, 0.0f};
  if (auto* p = dynamic_cast<const PolygonCollider2D*>(&collider)) {
    PolygonShape shape;
    for (Vec2 v : p->points) shape.points.push_back(place(v));
    return shape;
  }
  if (auto* e = dynamic_cast<const EdgeCollider2D*>(&collider)) {
    EdgeShape shape;
    for (Vec2 v : e->points) shape.points.push_back(place(v));
    return shape;
  }
  return CircleShape{};
}

PhysicsSystem::PhysicsSystem() { g_physics = this; }

PhysicsSystem::~PhysicsSystem() {
  if (World::Exists()) World::Get().RemoveSystem(this);
  for (ColliderEntry& c : colliders_)
    if (Collider2D* comp = c.component.Get()) comp->engineHandle_ = 0;
  for (BodyEntry& b : bodies_)
    if (Rigidbody2D* comp = b.component.Get()) comp->engineHandle_ = 0;
  if (g_physics == this) g_physics = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() { return g_physics; }

PhysicsSystem::BodyEntry* PhysicsSystem::FindBody(const Rigidbody2D* body) {
  for (BodyEntry& b : bodies_)
    if (b.raw == body) return &b;
  return nullptr;
}

const PhysicsSystem::BodyEntry* PhysicsSystem::FindBody(const Rigidbody2D* body) const {
  for (const BodyEntry& b : bodies_)
    if (b.raw == body) return &b;
  return nullptr;
}

BodyId PhysicsSystem::BodyOf(const Rigidbody2D& body) const {
  const BodyEntry* e = FindBody(&body);
  return e ? e->id : BodyId{};
}

Collider2D* PhysicsSystem::ColliderOf(void* user) const {
  for (const ColliderEntry& c : colliders_)
    if (c.raw == user) return c.component.Get();
  return nullptr;
}

void PhysicsSystem::Register(Rigidbody2D& rb) {
  if (FindBody(&rb)) return;
  BodyEntry e;
  e.component = &rb;
  e.raw = &rb;
  BodyDef def;
  def.type = ToEngine(rb.bodyType);
  def.pose = PoseOf(rb.Object());
  def.mass = rb.mass;
  def.gravityScale = rb.gravityScale;
  def.linearDrag = rb.linearDrag;
  def.angularDrag = rb.angularDrag;
  def.simulated = rb.simulated;
  def.bullet = rb.continuous;
  def.fixedRotation = rb.fixedRotation;
  e.id = physics_.CreateBody(def);
  e.written = def.pose;
  e.pushed = def;
  physics_.SetVelocity(e.id, rb.pendingVelocity_);
  rb.engineHandle_ = 1;
  bodies_.push_back(e);
  // Colliders already on the object move onto the new body at the next sync.
}

void PhysicsSystem::Unregister(Rigidbody2D& rb) {
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const BodyEntry& b) { return b.raw == &rb; });
  if (it == bodies_.end()) return;
  rb.pendingVelocity_ = physics_.GetVelocity(it->id);
  // Colliders on the body go with it; they come back on their own static bodies at the next sync.
  for (ColliderEntry& c : colliders_)
    if (!c.ownStaticBody && c.attachedTo == it->id) {
      physics_.RemoveCollider(c.id);
      c.id = {};
    }
  physics_.DestroyBody(it->id);
  rb.engineHandle_ = 0;
  bodies_.erase(it);
}

void PhysicsSystem::Register(Collider2D& collider) {
  for (const ColliderEntry& c : colliders_)
    if (c.raw == &collider) return;
  ColliderEntry e;
  e.component = &collider;
  e.raw = &collider;
  collider.engineHandle_ = 1;
  colliders_.push_back(std::move(e));
  CreateCollider(colliders_.back());
}

void PhysicsSystem::Unregister(Collider2D& collider) {
  auto it = std::find_if(colliders_.begin(), colliders_.end(), [&](const ColliderEntry& c) { return c.raw == &collider; });
  if (it == colliders_.end()) return;
  if (physics_.IsAlive(it->id)) physics_.RemoveCollider(it->id);
  collider.engineHandle_ = 0;
  colliders_.erase(it);
}

std::shared_ptr<PhysicsMaterial> PhysicsSystem::MaterialFor(const std::shared_ptr<PhysicsMaterial2D>& material) {
  if (!material) return nullptr;
  for (MaterialEntry& m : materials_)
    if (m.raw == material.get() && !m.source.expired()) return m.engine;
  auto engine = std::make_shared<PhysicsMaterial>(PhysicsMaterial{material->Bounciness(), material->Friction()});
  materials_.push_back(MaterialEntry{material, material.get(), material->Version(), engine});
  return engine;
}

void PhysicsSystem::CreateCollider(ColliderEntry& e) {
  Collider2D& c = *e.component;
  SceneObject& o = c.Object();
  Rigidbody2D* rb = o.GetComponent<Rigidbody2D>();
  BodyEntry* body = rb ? FindBody(rb) : nullptr;
  ColliderDef def;
  def.shape = WorldShapeOf(c, true);
  def.isTrigger = c.isTrigger;
  def.material = MaterialFor(c.material);
  def.user = &c;
  def.layer = o.Layer();
  e.shape = def.shape;
  e.trigger = def.isTrigger;
  e.layer = def.layer;
  e.material = c.material.get();
  if (body) {
    e.id = physics_.AddCollider(body->id, def);
    e.attachedTo = body->id;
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
  for (MaterialEntry& m : materials_) {
    auto source = m.source.lock();
    if (source->Version() == m.version) continue;
    m.version = source->Version();
    m.engine->bounciness = source->Bounciness();
    m.engine->friction = source->Friction();
  }
}

void PhysicsSystem::SyncBody(BodyEntry& e) {
  Rigidbody2D* rb = e.component.Get();
  if (!rb) return;
  const Pose now = PoseOf(rb->Object());
  if (!Near(now, e.written)) {
    physics_.SetPose(e.id, now);
    e.written = now;
  }
  BodyDef& p = e.pushed;
  if (rb->mass != p.mass) physics_.SetMass(e.id, p.mass = rb->mass);
  if (rb->gravityScale != p.gravityScale) physics_.SetGravityScale(e.id, p.gravityScale = rb->gravityScale);
  if (rb->linearDrag != p.linearDrag) physics_.SetLinearDrag(e.id, p.linearDrag = rb->linearDrag);
  if (rb->angularDrag != p.angularDrag) physics_.SetAngularDrag(e.id, p.angularDrag = rb->angularDrag);
  if (rb->simulated != p.simulated) physics_.SetSimulated(e.id, p.simulated = rb->simulated);
  const BodyType type = ToEngine(rb->bodyType);
  if (type != p.type) physics_.SetBodyType(e.id, p.type = type);
}

void PhysicsSystem::SyncCollider(ColliderEntry& e) {
  Collider2D* c = e.component.Get();
  if (!c) return;
  SceneObject& o = c->Object();
  Rigidbody2D* rb = o.GetComponent<Rigidbody2D>();
  BodyEntry* body = rb ? FindBody(rb) : nullptr;
  const bool wantsOwnBody = body == nullptr;
  if (!physics_.IsAlive(e.id) || wantsOwnBody != e.ownStaticBody || (body && body->id != e.attachedTo)) {
    if (physics_.IsAlive(e.id)) physics_.RemoveCollider(e.id);
    CreateCollider(e);
    return;
  }
  const ColliderShape shape = WorldShapeOf(*c, true);
  if (!SameShape(shape, e.shape)) {
    physics_.SetColliderShape(e.id, shape);
    e.shape = shape;
  }
  if (c->isTrigger != e.trigger) physics_.SetColliderTrigger(e.id, e.trigger = c->isTrigger);
  if (o.Layer() != e.layer) physics_.SetColliderLayer(e.id, e.layer = o.Layer());
  if (c->material.get() != e.material) {
    e.material = c->material.get();
    physics_.SetColliderMaterial(e.id, MaterialFor(c->material));
  }
  if (e.ownStaticBody) {
    const Pose now = PoseOf(o);
    if (!Near(now, e.written)) {
      physics_.SetPose(e.attachedTo, now);
      e.written = now;
    }
  }
}

void PhysicsSystem::Sync() {
  SyncMaterials();
  for (BodyEntry& b : bodies_) SyncBody(b);
  for (ColliderEntry& c : colliders_) SyncCollider(c);
}

void PhysicsSystem::WriteBack() {
  for (BodyEntry& b : bodies_) {
    Rigidbody2D* rb = b.component.Get();
    if (!rb || !b.pushed.simulated || b.pushed.type == BodyType::Static) continue;
    const Pose pose = physics_.GetPose(b.id);
    if (Near(pose, b.written)) continue;
    Transform& t = rb->Object().GetTransform();
    const Vec3 old = t.Position();
    t.SetPosition({pose.position.x, pose.position.y, old.z});
    if (!rb->fixedRotation) t.SetRotation(pose.angle);
    b.written = PoseOf(rb->Object());
  }
}

void PhysicsSystem::FixedStep(float fixedStep) {
  PhysicsSettings settings = physics_.Settings();
  if (settings.fixedStep != fixedStep) {
    settings.fixedStep = fixedStep;
    physics_.SetSettings(settings);
  }
  Sync();
  const std::vector<ContactEvent> events = physics_.Step();
  WriteBack();
  Dispatch(events);
}

void PhysicsSystem::Dispatch(const std::vector<ContactEvent>& events) {
  World& world = World::Get();
  for (const ContactEvent& ev : events) {
    Ref<Collider2D> a(ColliderOf(ev.userA));
    Ref<Collider2D> b(ColliderOf(ev.userB));
    if (!a || !b) continue;
    auto deliver = [&](Collider2D& self, Collider2D& other, Vec2 normal, Vec2 relative) {
      SceneObject& object = self.Object();
      Ref<SceneObject> alive(object);
      for (size_t i = 0; alive && i < object.Components().size(); ++i) {
        Component& comp = *object.Components()[i];
        if (!comp.IsActiveAndEnabled()) continue;
        if (ev.isTrigger) {
          world.SafeCall(comp, "trigger", [&] { comp.OnTriggerBegin(other); });
        } else {
          Contact2D contact{&self, &other, &other.Object(), ev.point, normal, relative};
          world.SafeCall(comp, "contact", [&] { comp.OnContactBegin(contact); });
        }
        if (!b || !a) return;
      }
    };
    deliver(*a, *b, ev.normal, ev.relativeVelocity);
    if (a && b) deliver(*b, *a, -ev.normal, -ev.relativeVelocity);
  }
}

void PhysicsSystem::ApplySceneSettings(const nlohmann::json& s) {
  PhysicsSettings settings = physics_.Settings();
  try {
    if (s.contains("gravity")) settings.gravity = {s["gravity"].at(0).get<float>(), s["gravity"].at(1).get<float>()};
    if (s.contains("velocityIterations")) settings.velocityIterations = s["velocityIterations"].get<int>();
    if (s.contains("positionIterations")) settings.positionIterations = s["positionIterations"].get<int>();
  } catch (const nlohmann::json::exception& e) {
    Log::Warning(std::string("scene physics settings ignored: ") + e.what());
    return;
  }
  physics_.SetSettings(settings);
}

}  // namespace pd::engine
