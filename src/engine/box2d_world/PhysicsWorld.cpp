/*
 * Steps one Box2D world and turns its contacts and ray hits into collider handles and user
 * pointers. Settings are checked before anything is stored, both when the world is built and when
 * they are replaced. A step runs in a fixed order: changed materials are pushed onto fixtures and
 * contacts, the recorder is emptied, Box2D advances, and the recorded begins become events through
 * the collider table. A ray cast first asks what lies under its origin and only then follows the
 * segment. Both paths get back from Box2D to the records by a collider's slot index.
 */
#include "engine/box2d_world/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/box2d_world/B2Convert.h"
#include "engine/box2d_world/FixtureTag.h"
#include "engine/box2d_world/PhysicsWorldImpl.h"
#include "engine/box2d_world/RayQuery.h"

namespace pd::engine {
namespace {

// Longest ray Box2D is asked to cast: far beyond any scene, short enough for float maths.
constexpr float kMaxRayLength = 10000.0f;

template <class Id>
std::string Describe(const char* kind, Id id) {
  return std::string(kind) + " " + std::to_string(id.index) + " (generation " + std::to_string(id.generation) +
         ") is not alive: removed, never made, or from another world";
}

// The finite checks come first because a comparison with NaN is false: a NaN fixedStep would slip
// past the `<= 0` test below.
void Validate(const PhysicsSettings& s) {
  constexpr const char* where = "PhysicsWorld::SetSettings";
  RequireFinite(s.gravity, where, "gravity");
  RequireFinite(s.fixedStep, where, "fixedStep");
  RequireFinite(s.restitutionThreshold, where, "restitutionThreshold");
  if (s.fixedStep <= 0.0f) {
    throw std::invalid_argument(std::string(where) + ": fixedStep must be above 0 s, got " +
                                std::to_string(s.fixedStep));
  }
  const bool iterationsOk = s.velocityIterations >= 1 && s.velocityIterations <= kMaxSolverIterations &&
                            s.positionIterations >= 0 && s.positionIterations <= kMaxSolverIterations;
  if (!iterationsOk || s.restitutionThreshold < 0.0f) {
    throw std::invalid_argument(std::string(where) + ": needs velocityIterations 1 to " +
                                std::to_string(kMaxSolverIterations) + ", positionIterations 0 to " +
                                std::to_string(kMaxSolverIterations) + " and restitutionThreshold >= 0, got " +
                                std::to_string(s.velocityIterations) + ", " + std::to_string(s.positionIterations) +
                                ", " + std::to_string(s.restitutionThreshold));
  }
  // Each axis has its own limit, so (kMaxGravity, kMaxGravity) passes although its length is about
  // 1.41 times kMaxGravity.
  if (std::abs(s.gravity.x) > kMaxGravity || std::abs(s.gravity.y) > kMaxGravity) {
    throw std::invalid_argument(std::string(where) + ": gravity must be within " + std::to_string(kMaxGravity) +
                                " m/s² either way, got (" + std::to_string(s.gravity.x) + ", " +
                                std::to_string(s.gravity.y) + ")");
  }
}

}  // namespace

// A negative friction or bounciness, or one that is not a number, would blow the solver up.
float NonNegative(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

void RequireFinite(float value, const char* where, const char* what) {
  if (!std::isfinite(value)) {
    throw std::invalid_argument(std::string(where) + ": " + what + " must be a finite number, got " +
                                std::to_string(value));
  }
}

void RequireFinite(Vec2 value, const char* where, const char* what) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
    throw std::invalid_argument(std::string(where) + ": " + what + " must be finite, got (" + std::to_string(value.x) +
                                ", " + std::to_string(value.y) + ")");
  }
}

// ---- the inside ----------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(const PhysicsSettings& initial) : settings(initial), world(ToB2(initial.gravity)) {
  world.SetContactListener(&recorder);
  Watch(defaultMaterial);
}

// The values stored here are a snapshot to compare against later. A material already on the list
// keeps its old snapshot, so a change made since then is still noticed. Null means the default
// material, which the constructor watches.
void PhysicsWorld::Impl::Watch(const std::shared_ptr<PhysicsMaterial>& material) {
  if (!material) return;
  for (const WatchedMaterial& w : watched)
    if (w.material == material) return;
  watched.push_back({material, material->bounciness, material->friction});
}

// Reading the answer also uses it up: the flag, the threshold and the snapshots are brought up to
// date here, so a caller that gets true must run SyncMaterials. The loop doesn't stop at the first
// difference, or the remaining changes would cause another full sync at the next step.
bool PhysicsWorld::Impl::MaterialsChanged() {
  bool changed = materialsDirty || settings.restitutionThreshold != syncedThreshold;
  for (WatchedMaterial& w : watched) {
    if (w.material->bounciness == w.bounciness && w.material->friction == w.friction) continue;
    w.bounciness = w.material->bounciness;
    w.friction = w.material->friction;
    changed = true;
  }
  // A count of 1 means that only this list still holds the material. The default material has a
  // second owner in Impl and so stays watched.
  std::erase_if(watched, [](const WatchedMaterial& w) { return w.material.use_count() == 1; });
  materialsDirty = false;
  syncedThreshold = settings.restitutionThreshold;
  return changed;
}

void PhysicsWorld::Impl::ThrowStale(BodyId id, const char* where) {
  throw std::logic_error(std::string(where) + ": " + Describe("body", id));
}

// Find compares generations too. If slot 3 was removed and filled again, the old handle {3, 1}
// throws while {3, 2} finds the new collider.
ColliderRecord& PhysicsWorld::Impl::Collider(ColliderId id, const char* where) {
  ColliderRecord* found = colliders.Find(id);
  if (found == nullptr) throw std::logic_error(std::string(where) + ": " + Describe("collider", id));
  return *found;
}

const ColliderRecord& PhysicsWorld::Impl::Collider(ColliderId id, const char* where) const {
  const ColliderRecord* found = colliders.Find(id);
  if (found == nullptr) throw std::logic_error(std::string(where) + ": " + Describe("collider", id));
  return *found;
}

void PhysicsWorld::Impl::RequireOutsideStep(const char* where) const {
  if (world.IsLocked()) {
    throw std::logic_error(std::string(where) +
                           ": called during the world step; contacts are handed out "
                           "after it, make the change there");
  }
}

const PhysicsMaterial& PhysicsWorld::Impl::MaterialOf(const ColliderRecord& collider) const {
  return collider.def.material ? *collider.def.material : *defaultMaterial;
}

// Box2D copies restitution and friction into a contact when the contact is created, which is
// as soon as the bounding boxes meet: a change must reset the contacts that already exist.
void PhysicsWorld::Impl::SyncMaterials() {
  const float threshold = settings.restitutionThreshold;
  colliders.ForEach([&](std::uint32_t, ColliderRecord& collider) {
    const PhysicsMaterial& material = MaterialOf(collider);
    const float bounciness = NonNegative(material.bounciness);
    const float friction = NonNegative(material.friction);
    for (b2Fixture* fixture : collider.fixtures) {
      // The comparison uses the cleaned values, so a material friction of -1 matches a fixture
      // that already has 0. Skipping unchanged fixtures saves the walk through their body's
      // contacts.
      if (fixture->GetRestitution() == bounciness && fixture->GetFriction() == friction &&
          fixture->GetRestitutionThreshold() == threshold) {
        continue;
      }
      fixture->SetRestitution(bounciness);
      fixture->SetFriction(friction);
      fixture->SetRestitutionThreshold(threshold);
      // Box2D lists contacts by body, so those of the body's other fixtures turn up here and are
      // passed over.
      for (b2ContactEdge* edge = fixture->GetBody()->GetContactList(); edge != nullptr; edge = edge->next) {
        b2Contact& contact = *edge->contact;
        if (contact.GetFixtureA() != fixture && contact.GetFixtureB() != fixture) continue;
        // A reset mixes the current values of both fixtures; by Box2D's default rule, frictions
        // 0.4 and 0.9 give sqrt(0.36) = 0.6. If both fixtures change, the later one's reset sees
        // both new values.
        contact.ResetRestitution();
        contact.ResetFriction();
        contact.ResetRestitutionThreshold();
      }
    }
  });
}

// The indexes are looked up without a liveness check, so this must run while the colliders of the
// step still exist. Step does so right after Box2D returns.
ContactEvent PhysicsWorld::Impl::ToEvent(const RecordedBegin& begin) const {
  ContactEvent event;
  event.colliderA = colliders.IdAt(begin.colliderA);
  event.colliderB = colliders.IdAt(begin.colliderB);
  event.userA = colliders.At(begin.colliderA).def.user;
  event.userB = colliders.At(begin.colliderB).def.user;
  event.isTrigger = begin.isTrigger;
  event.point = begin.point;
  event.normal = begin.normal;
  event.relativeVelocity = begin.relativeVelocity;
  return event;
}

// ---- the world -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) {
  Validate(settings);
  impl_ = std::make_unique<Impl>(settings);
}

PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::Settings() const { return impl_->settings; }

// Both checks precede the first assignment, so a throw leaves the old settings whole. Box2D keeps
// its own copy of gravity, hence the push; the step length and iterations are read at each step,
// and a new threshold is picked up by MaterialsChanged.
void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
  Validate(settings);
  impl_->RequireOutsideStep("PhysicsWorld::SetSettings");
  impl_->settings = settings;
  impl_->world.SetGravity(ToB2(settings.gravity));
}

const std::shared_ptr<PhysicsMaterial>& PhysicsWorld::DefaultMaterial() const { return impl_->defaultMaterial; }

const std::vector<ContactEvent>& PhysicsWorld::Step() {
  Impl& w = *impl_;
  w.RequireOutsideStep("PhysicsWorld::Step");
  // This has to precede the world step, or existing contacts would be solved once more with the
  // old values.
  if (w.MaterialsChanged()) w.SyncMaterials();
  w.recorder.ClearBegins();
  w.world.Step(w.settings.fixedStep, w.settings.velocityIterations, w.settings.positionIterations);
  w.recorder.ReleaseCarried();
  w.events.clear();
  for (const RecordedBegin& begin : w.recorder.Begins()) w.events.push_back(w.ToEvent(begin));
  return w.events;
}

std::optional<RayHit> PhysicsWorld::RayCast(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask) const {
  const Impl& w = *impl_;
  // The length is only tested for NaN: infinity is cut to kMaxRayLength below, and a negative
  // length can still hit what lies under the origin.
  const bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(direction.x) &&
                      std::isfinite(direction.y) && !std::isnan(length);
  if (!finite) return std::nullopt;
  // The shift binds tighter than the `&`. With mask 5 (layers 0 and 2), layer 2 gives 5 >> 2 = 1
  // and passes, while layer 1 gives 5 >> 1 = 2, whose lowest bit is 0. The layer must stay within
  // 0..31 for the shift to be defined.
  const FixtureFilter inMask = [&](b2Fixture& fixture) {
    const int layer = w.colliders.At(ColliderIndexOf(fixture)).def.layer;
    return (layerMask >> static_cast<unsigned>(layer) & 1u) != 0;
  };
  const float speed = direction.Length();
  const Vec2 unit = speed > 0.0f ? direction / speed : Vec2{};

  const std::vector<b2Fixture*> under = FixturesAtPoint(w.world, ToB2(origin), inMask);
  // Box2D reports fixtures in the order of its tree, and slot indexes are reused, so only the
  // serial tells which collider is older.
  const auto oldest = std::min_element(under.begin(), under.end(), [&](b2Fixture* a, b2Fixture* b) {
    return w.colliders.At(ColliderIndexOf(*a)).serial < w.colliders.At(ColliderIndexOf(*b)).serial;
  });
  if (oldest != under.end()) {
    const std::uint32_t index = ColliderIndexOf(**oldest);
    return RayHit{w.colliders.IdAt(index), w.colliders.At(index).def.user, origin, -unit, 0.0f};
  }

  const float reach = std::min(length, kMaxRayLength);
  const b2Vec2 from = ToB2(origin);
  const b2Vec2 to = ToB2(origin + unit * reach);
  // The last test catches a ray lost to rounding: near x = 1000000 floats lie 0.0625 apart, so a
  // reach of 0.01 leaves both ends equal, and Box2D's ray cast needs two different points.
  if (speed <= 0.0f || !(reach > 0.0f) || (to - from).LengthSquared() <= 0.0f) return std::nullopt;
  const std::optional<FixtureRayHit> hit = FirstFixtureAlong(w.world, from, to, inMask);
  if (!hit) return std::nullopt;
  const std::uint32_t index = ColliderIndexOf(*hit->fixture);
  // The fraction is a share of the shortened segment, so it is scaled by reach, not length: a
  // length of 20000 is cut to 10000, and a fraction of 0.25 then means 2500 m.
  return RayHit{w.colliders.IdAt(index), w.colliders.At(index).def.user, FromB2(hit->point), FromB2(hit->normal),
                hit->fraction * reach};
}

}  // namespace pd::engine
