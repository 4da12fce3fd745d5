/*
 * Puts the stored mass, scale and bounciness on a ball template and its material; it sets absolute
 * values, so repeated calls do not add up.
 */
#include "shop/BallUpgrades.h"

namespace pindrelle {

void ApplyBallUpgrades(pd::SceneObject* ball, pd::PhysicsMaterial2D* material) {
  if (ball) {
    if (auto* body = ball->GetComponent<pd::Rigidbody2D>()) body->SetMass(Read(kBallMass));
    const float size = Read(kBallSize);
    ball->GetTransform().SetLocalScale({size, size, 1.0f});
  }
  if (material) material->SetBounciness(Read(kBouncinessUpgrade));
}

}  // namespace pindrelle
