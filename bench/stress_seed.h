#pragma once
// The physics stress scene, shared by both halves of the physics benchmark (bare Box2D and
// our engine) so that they build the same world: its numbers, and the seeded generator that
// draws the balls' starting velocities.
#include <cstdint>

namespace pd::bench {

/// splitmix64: a tiny generator whose whole sequence is fixed by its seed.
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

  /// The next 64 random bits.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  /// Uniform in [low, high), from the top 24 bits (every value exact in a float).
  float Uniform(float low, float high) { return low + (high - low) * (static_cast<float>(Next() >> 40) / 16777216.0f); }

 private:
  std::uint64_t state_ = 0;
};

/// The stress scene. Positions in metres, times in seconds of game time.
namespace stress {

inline constexpr std::uint64_t kSeed = 0x5EED2D0Bull;
inline constexpr float kGravityY = -9.81f;
inline constexpr float kStep = 0.02f;
inline constexpr int kVelocityIterations = 8;
inline constexpr int kPositionIterations = 3;
/// Contacts closing slower than this do not bounce (the engine's default).
inline constexpr float kRestitutionThreshold = 0.5f;
/// Walls and canvas objects: friction 0.4, no bounce (both sides state it, neither takes a default).
inline constexpr float kSolidFriction = 0.4f;
inline constexpr float kSolidBounciness = 0.0f;

/// Four static walls enclose x in [-24, 24], y in [-14, 14]; they are 1 m thick, outside it.
/// Floor and ceiling are 2 * (kWallHalfWidth + kWallThickness) long, the side walls
/// 2 * (kWallHalfHeight + kWallThickness) high, so the corners are closed.
inline constexpr float kWallHalfWidth = 24.0f;
inline constexpr float kWallHalfHeight = 14.0f;
inline constexpr float kWallThickness = 1.0f;

/// Canvas objects: a 20 x 15 grid from corner to corner of x in [-20, 20], y in [-10, 10];
/// object k = row * kColumns + column; boxes where (column + row) is even, circles elsewhere.
inline constexpr int kColumns = 20;
inline constexpr int kRows = 15;
inline constexpr float kGridHalfWidth = 20.0f;
inline constexpr float kGridHalfHeight = 10.0f;
inline constexpr float kBoxSize = 0.8f;
inline constexpr float kCircleRadius = 0.4f;

/// Balls: ball b starts at x = -20 + 40 b / 59, y = 12, with velocity (Uniform(-15, 15),
/// Uniform(-15, 15)) drawn in that order, ball after ball, from SplitMix64(kSeed). They are
/// bullets (continuous collision), like the game's balls. With bounciness 0.8 above the
/// threshold's settling limit, balls on the floor keep hopping: the contact load stays up.
/// A ball's colliders have density 0 and its body exactly kBallMass, with the inertia of a
/// uniform disc (0.5 m r^2) of its current radius; ball-ball contacts count as no hit.
inline constexpr int kBalls = 60;
inline constexpr float kBallRadius = 0.3f;
inline constexpr float kBallMass = 1.0f;
inline constexpr float kBallBounciness = 0.8f;
inline constexpr float kBallFriction = 0.2f;
inline constexpr float kBallAngularDamping = 0.05f;  // 1/s
inline constexpr float kBallStartY = 12.0f;
inline constexpr float kBallSpeedRange = 15.0f;

/// Colours are small numbers: object k starts with k % kColours, ball b has b % kColours.
inline constexpr int kColours = 6;

/// After step s (counting from 1, warm-up included) with s % kRescaleEvery == 0, ball
/// (s / kRescaleEvery - 1) % kBalls gets a new collider kRescale times its radius, mass kept:
/// its scale is multiplied by kRescale and its radius is kBallRadius times that scale. A touch
/// of the ball that goes on across the new collider is one touch: it begins (and hits) once.
inline constexpr int kRescaleEvery = 10;
inline constexpr float kRescale = 0.97f;

inline float ColumnX(int column) {
  return -kGridHalfWidth + 2.0f * kGridHalfWidth * static_cast<float>(column) / (kColumns - 1);
}
inline float RowY(int row) { return -kGridHalfHeight + 2.0f * kGridHalfHeight * static_cast<float>(row) / (kRows - 1); }
inline float BallStartX(int ball) {
  return -kGridHalfWidth + 2.0f * kGridHalfWidth * static_cast<float>(ball) / (kBalls - 1);
}

}  // namespace stress
}  // namespace pd::bench
