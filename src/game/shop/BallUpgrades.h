#pragma once
// The three ball upgrades as stored (bounciness, bounces, speed): what each costs now, and what
// the upgrades bought make of a ball. The shop (BallUpgradesManager) buys them and writes the
// prices; the shot (BallContorller) applies them to the ball template it launches.
#include <array>

#include "common/StoredKeys.h"
#include "platform/Physics2D.h"
#include "platform/SceneObject.h"

namespace pindrelle {

/// The stored prices of the upgrades, in the shop's order: bounciness, bounces, speed.
inline constexpr std::array<const IntKey*, 3> kUpgradePriceKeys{&kBouncinessPrice, &kBouncesPrice, &kSpeedPrice};

/// The upgrades bought, on a ball template (when there is one): its body's mass, its scale, and
/// the bounciness of the balls' shared material (when there is one).
void ApplyBallUpgrades(pd::SceneObject* ball, pd::PhysicsMaterial2D* material);

}  // namespace pindrelle
