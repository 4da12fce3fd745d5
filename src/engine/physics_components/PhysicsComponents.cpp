// The game-facing physics components over the run's PhysicsSystem. Off the world (templates,
// inactive objects) they are plain fields that a body takes when it is made.
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/ObjectPaths.h"
#include "engine/core/PhysicsEdits.h"
#include "engine/physics_components/PhysicsAccess.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "engine/scene/ContentFiles.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace pd {

using engine::PhysicsSystem;

void detail::NotePhysicsEdit() { engine::physics_edits::Note(); }

namespace {
// Gives an unset id when no physics system runs or the body is not in the world. A set id
// therefore also proves that Current() is not null, and the methods below rely on this when they
// use it without a second test.
engine::BodyId LiveBody(const Rigidbody2D& rb) {
  PhysicsSystem* p = PhysicsSystem::Current();
  return p && PhysicsAccess::InWorld(rb) ? p->BodyOf(rb) : engine::BodyId{};
}

// Any mode other than Impulse becomes a Force.
engine::ForceMode ToEngine(ForceMode m) {
  return m == ForceMode::Impulse ? engine::ForceMode::Impulse : engine::ForceMode::Force;
}

// Built on the first call. The map shares ownership of each named material, so the object stays
// alive when no collider uses it, and later lookups return that same object with any changes made
// to it.
std::unordered_map<std::string, std::shared_ptr<PhysicsMaterial2D>>& Materials() {
  static std::unordered_map<std::string, std::shared_ptr<PhysicsMaterial2D>> materials;
  return materials;
}
}  // namespace

// ---- materials -----------------------------------------------------------------------------

namespace {
// The one policy of the setters the game calls: a value outside its range is refused with a
// warning naming what and where, and the old value stays (a NaN fails every rule too).
bool Accepts(const Rule<float>& rule, float value, const std::string& what) {
  if (rule.accepts(value)) return true;
  Log::Warning(what + " " + detail::ShowBound(value) + " refused: expected " + rule.expected + "; " +
               "the old value is kept");
  return false;
}
}  // namespace

// The version is what SyncMaterials compares: without the increment, the world's copy would keep
// the old bounciness. A refused value returns first and leaves the version alone.
void PhysicsMaterial2D::SetBounciness(float b) {
  if (!Accepts(Between(0.0f, kMaxBounciness), b, "physics material '" + name_ + "': bounciness")) return;
  bounciness_ = b;
  ++version_;
}

void PhysicsMaterial2D::SetFriction(float f) {
  if (!Accepts(Between(0.0f, kMaxFriction), f, "physics material '" + name_ + "': friction")) return;
  friction_ = f;
  ++version_;
}

namespace {
// A surface value of materials.json within its range; a value outside is an error naming the
// place (a missing file or material still falls back to the defaults).
float SurfaceValue(const nlohmann::json& material, const std::string& name, const char* key, float fallback,
                   float largest) {
  // An absent key is no error and takes the fallback. The test must also come first because
  // operator[] on a const json requires the key to exist.
  if (!material.contains(key)) return fallback;
  const nlohmann::json& value = material[key];
  // The type is tested first, so a string or null gets the error below and not the json library's
  // own. The comparison is made in double: against a limit of 1, 1.00000001 is refused, while as a
  // float it would round to 1 and pass.
  const bool ok = value.is_number() && value.get<double>() >= 0.0 && value.get<double>() <= largest;
  if (!ok)
    throw engine::ContentError("materials.json", "/" + name + "/" + key,
                               value.dump() + " is out of range: expected a number from 0 to " +
                                   nlohmann::json(largest).dump());
  return value.get<float>();
}
}  // namespace

// Looks in the cache first and reads the file only for a name not yet held. A material made from
// defaults is cached too, so its warning appears once. A value out of range throws before anything
// is stored, so the next request reads the file again.
std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::Named(const std::string& name) {
  auto& all = Materials();
  if (auto it = all.find(name); it != all.end()) return it->second;
  // Starts as an empty object, so a missing file or name ends in SurfaceValue with no keys and
  // gives bounciness 0 and friction 0.4.
  nlohmann::json material = nlohmann::json::object();
  try {
    const nlohmann::json doc = engine::ReadContentJson("materials.json");
    if (doc.contains(name)) {
      material = doc[name];
    } else {
      Log::Warning("materials.json has no physics material '" + name + "': using a default one");
    }
  } catch (const std::exception& e) {
    Log::Warning(std::string("physics material '") + name + "' made with defaults: " + e.what());
  }
  // This and the range checks stand outside the try block: inside it, their errors would be caught
  // and turned into defaults.
  if (!material.is_object()) throw engine::ContentError("materials.json", "/" + name, "expected an object of surface values");
  const float bounciness = SurfaceValue(material, name, "bounciness", 0.0f, PhysicsMaterial2D::kMaxBounciness);
  const float friction = SurfaceValue(material, name, "friction", 0.4f, PhysicsMaterial2D::kMaxFriction);
  auto made = std::make_shared<PhysicsMaterial2D>(name, bounciness, friction);
  all.emplace(name, made);
  return made;
}

// ---- Rigidbody2D ---------------------------------------------------------------------------

Rigidbody2D::~Rigidbody2D() {
  if (inWorld_ && PhysicsSystem::Current()) PhysicsSystem::Current()->Unregister(*this);
}

void Rigidbody2D::OnEnable() {
  if (PhysicsSystem* p = PhysicsSystem::Current()) p->Register(*this);
}

void Rigidbody2D::OnDisable() {
  if (PhysicsSystem* p = PhysicsSystem::Current()) p->Unregister(*this);
}

// Changes the field only, unlike SetSimulated, which also tells the live body at once.
void Rigidbody2D::SetMass(float kg) {
  if (Accepts(MassRange(), kg, "the body of '" + engine::PathOf(Object()) + "': mass")) mass = kg;
}
void Rigidbody2D::SetGravityScale(float scale) {
  if (Accepts(GravityScaleRange(), scale, "the body of '" + engine::PathOf(Object()) + "': gravity scale"))
    gravityScale = scale;
}
void Rigidbody2D::SetLinearDrag(float drag) {
  if (Accepts(DragRange(), drag, "the body of '" + engine::PathOf(Object()) + "': linear drag")) linearDrag = drag;
}

void Rigidbody2D::SetSimulated(bool on) {
  simulated = on;
  const engine::BodyId id = LiveBody(*this);
  if (id.IsSet()) PhysicsSystem::Current()->Physics().SetSimulated(id, on);
}

// A live body answers from the world, since the steps change its velocity; the pending value is
// used only off the world.
Vec2 Rigidbody2D::Velocity() const {
  const engine::BodyId id = LiveBody(*this);
  return id.IsSet() ? PhysicsSystem::Current()->Physics().GetVelocity(id) : PhysicsAccess::PendingVelocity(*this);
}

// The pending value is written in either case, so a velocity set before the body exists is not
// lost.
void Rigidbody2D::SetVelocity(Vec2 v) {
  PhysicsAccess::PendingVelocity(*this) = v;
  const engine::BodyId id = LiveBody(*this);
  if (id.IsSet()) PhysicsSystem::Current()->Physics().SetVelocity(id, v);
}

float Rigidbody2D::AngularVelocity() const {
  const engine::BodyId id = LiveBody(*this);
  return id.IsSet() ? PhysicsSystem::Current()->Physics().GetAngularVelocity(id) : 0.0f;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
  const engine::BodyId id = LiveBody(*this);
  // Off the world a force is dropped, not stored as a velocity is.
  if (!id.IsSet()) return;
  PhysicsSystem& p = *PhysicsSystem::Current();
  // The mass may have been set this frame: the body must have it before the force acts.
  p.Physics().SetMass(id, mass);
  // If the mass went from 1 to 2 this frame, an impulse of 6 adds 3 to the velocity; with the old
  // mass it would add 6.
  p.Physics().AddForce(id, force, ToEngine(mode));
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
  const engine::BodyId id = LiveBody(*this);
  if (id.IsSet()) PhysicsSystem::Current()->Physics().AddTorque(id, torque, ToEngine(mode));
}

// ---- Collider2D ----------------------------------------------------------------------------

Collider2D::~Collider2D() {
  // The derived part (radius, size or points) is already destroyed here, so Unregister may rely
  // only on members of this base.
  if (inWorld_ && PhysicsSystem::Current()) PhysicsSystem::Current()->Unregister(*this);
}

void Collider2D::OnEnable() {
  if (PhysicsSystem* p = PhysicsSystem::Current()) p->Register(*this);
}

void Collider2D::OnDisable() {
  if (PhysicsSystem* p = PhysicsSystem::Current()) p->Unregister(*this);
}

// Gives the lowest and highest world corners of the upright box around the shape. WorldShapeOf is
// called as in CreateCollider, and only rotation and position are added here. A 2 by 4 box centred
// on an object at (10, 0) and turned 90 degrees has its corner (1, 2) land on (8, 1), and the
// result is (8, -1) to (12, 1).
std::pair<Vec2, Vec2> Collider2D::Bounds() const {
  const Transform& t = Object().GetTransform();
  const Vec2 origin = t.Position().XY();
  const float angle = t.Rotation() * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(angle), s = std::sin(angle);
  auto world = [&](Vec2 p) { return Vec2{origin.x + p.x * c - p.y * s, origin.y + p.x * s + p.y * c}; };
  std::vector<Vec2> points;
  const engine::ColliderShape shape = engine::WorldShapeOf(*this, true);
  if (auto* circle = std::get_if<engine::CircleShape>(&shape)) {
    const Vec2 centre = world(circle->center);
    // Turning a circle moves only its centre, so the radius is applied after the rotation.
    return {{centre.x - circle->radius, centre.y - circle->radius}, {centre.x + circle->radius, centre.y + circle->radius}};
  }
  if (auto* box = std::get_if<engine::BoxShape>(&shape)) {
    const Vec2 h = box->size * 0.5f;
    for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
      points.push_back(world(box->center + corner));
  } else if (auto* poly = std::get_if<engine::PolygonShape>(&shape)) {
    for (Vec2 p : poly->points) points.push_back(world(p));
  } else if (auto* edge = std::get_if<engine::EdgeShape>(&shape)) {
    for (Vec2 p : edge->points) points.push_back(world(p));
  }
  // A polygon or edge without points gives an empty box at the object's position, and points[0]
  // below is never read from an empty list.
  if (points.empty()) return {origin, origin};
  // Starting from a real point, not from zero, keeps the world origin out of the box.
  Vec2 lo = points[0], hi = points[0];
  for (Vec2 p : points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo, hi};
}

// ---- world queries and settings --------------------------------------------------------------

namespace Physics2D {

RayHit Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
  PhysicsSystem* p = PhysicsSystem::Current();
  if (!p) return {};
  p->Sync();  // code-moved objects count at once
  const auto hit = p->Physics().RayCast(origin, direction, distance, layerMask);
  if (!hit) return {};
  // The user pointer is the one CreateCollider stored in the definition, which leads back to the
  // component.
  return RayHit{p->ColliderOf(hit->user), hit->point, hit->normal, hit->distance};
}

namespace {
// Returns a copy, so a change has no effect until Apply hands it back. With no system running, the
// getters report the default settings.
engine::PhysicsSettings Settings() {
  PhysicsSystem* p = PhysicsSystem::Current();
  return p ? p->Physics().Settings() : engine::PhysicsSettings{};
}
// A setting the world refuses is logged and the world keeps its own.
void Apply(const engine::PhysicsSettings& s) {
  PhysicsSystem* p = PhysicsSystem::Current();
  if (!p) return;
  try {
    p->Physics().SetSettings(s);
  } catch (const std::exception& e) {
    Log::Warning(std::string("physics setting refused, the old one is kept: ") + e.what());
  }
}
}  // namespace

Vec2 Gravity() { return Settings().gravity; }
// The world takes its settings as a whole: reading them all and changing one leaves the others as
// they were. With no system running the change is dropped.
void SetGravity(Vec2 g) {
  auto s = Settings();
  s.gravity = g;
  Apply(s);
}
int VelocityIterations() { return Settings().velocityIterations; }
// The count is not checked here; if the world refuses it, Apply logs that and the getter still
// reports the old one.
void SetVelocityIterations(int n) {
  auto s = Settings();
  s.velocityIterations = n;
  Apply(s);
}
int PositionIterations() { return Settings().positionIterations; }
void SetPositionIterations(int n) {
  auto s = Settings();
  s.positionIterations = n;
  Apply(s);
}

}  // namespace Physics2D

namespace engine {
/// Every physics component type, for the run's type table.
void RegisterPhysicsTypes() {
  // The concrete types are listed, not their base Collider2D. A new collider type needs a line
  // here, and a ColliderKind with its case in ReadShapeFields, or edits to its own shape fields go
  // unnoticed.
  RegisterType(TypeOf<Rigidbody2D>());
  RegisterType(TypeOf<CircleCollider2D>());
  RegisterType(TypeOf<BoxCollider2D>());
  RegisterType(TypeOf<PolygonCollider2D>());
  RegisterType(TypeOf<EdgeCollider2D>());
}
}  // namespace engine

}  // namespace pd
