/*
 * Predicts a flight by adding up one displacement per point, with gravity and drag applied at each
 * step.
 */
#include "shot/TrajectoryPathController.h"

#include "platform/Time.h"

namespace pindrelle {

namespace {
// Each prediction step spans this many solver sub-steps, which spreads the dots along the path.
constexpr float kSubStepsPerPoint = 30.0f;
}  // namespace

std::vector<pd::Vec2> TrajectoryPathController::Plot(const pd::Rigidbody2D& rigidbody, pd::Vec2 pos, pd::Vec2 velocity,
                                                     int steps) {
  std::vector<pd::Vec2> points(steps > 0 ? static_cast<std::size_t>(steps) : 0u);
  const float timestep = StepSeconds();
  pd::Vec2 moveStep = velocity * timestep;
  // Gravity is multiplied by the step time twice because moveStep is a distance per step, not a
  // velocity.
  const pd::Vec2 gravityStep = pd::Physics2D::Gravity() * rigidbody.GravityScale() * timestep * timestep;
  if (steps <= 0) return points;
  const float dragFactor = 1.0f - timestep * rigidbody.LinearDrag();
  for (pd::Vec2& point : points) {
    moveStep = (moveStep + gravityStep) * dragFactor;
    pos = pos + moveStep;
    // Stored after the move, so the first point already lies one step beyond the start.
    point = pos;
  }
  return points;
}

// A fixed step of 0.02 s with 8 iterations gives 0.02 / 8 * 30 = 0.075 s.
float TrajectoryPathController::StepSeconds() {
  return pd::Time::FixedStep() / static_cast<float>(pd::Physics2D::VelocityIterations()) * kSubStepsPerPoint;
}

}  // namespace pindrelle
