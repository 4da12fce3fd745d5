/*
 * Builds a JSON object from the rigid body and collider found on an object, leaving out the keys
 * of a component it lacks, so an object with neither gives {}.
 */
#include "engine/physics_components/PhysicsDescription.h"

#include "platform/Physics2D.h"

namespace pd::engine {

nlohmann::json DescribePhysics(const SceneObject& object) {
  nlohmann::json out = nlohmann::json::object();
  if (const auto* body = object.GetComponent<Rigidbody2D>()) {
    out["simulated"] = body->IsSimulated();
    const Vec2 v = body->Velocity();
    out["velocity"] = {v.x, v.y};
    out["mass"] = body->Mass();
  }
  if (const auto* collider = object.GetComponent<Collider2D>()) {
    // Without a material the key is absent, not 0.
    if (collider->material) out["bounciness"] = collider->material->Bounciness();
    const auto [lo, hi] = collider->Bounds();
    out["bounds"] = {lo.x, lo.y, hi.x, hi.y};
  }
  return out;
}

}  // namespace pd::engine
