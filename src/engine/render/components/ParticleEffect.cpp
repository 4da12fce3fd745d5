// Particle effects: cycles with a burst at their start and continuous emission, particles
// moving in world space under their own gravity, drawn from the effect's own generator.
#include "platform/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/device/Xoshiro256.h"
#include "platform/SceneObject.h"

namespace pd {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

std::uint64_t g_effectsSeeded = 0;  // seeds effects without a seed of their own, in order

Vec2 Rotated(Vec2 v, float degrees) {
  const float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void ParticleEffect::Play() {
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0.0f;
  rateCarry_ = 0.0f;
  Emit(burstCount);
}

void ParticleEffect::Stop() {
  emitting_ = false;
  playing_ = false;
}

void ParticleEffect::Emit(int count) {
  const Vec2 here = GetTransform().Position().XY();
  for (int i = 0; i < count; ++i) EmitAt(here, 0.0f);
}

void ParticleEffect::OnEnable() {
  hasLastPosition_ = false;
  if (playOnWake) Play();
}

void ParticleEffect::OnDisable() {
  Stop();
  Clear();
}

float ParticleEffect::NextUnit() {
  if (!seeded_) {
    random_ = seed != 0 ? static_cast<std::uint64_t>(seed) : ++g_effectsSeeded * 0x9E3779B97F4A7C15ull;
    seeded_ = true;
  }
  return static_cast<float>(engine::SplitMix64(random_) >> 40) / static_cast<float>(1u << 24);
}

void ParticleEffect::EmitAt(Vec2 position, float preAge) {
  if (particles_.size() >= static_cast<std::size_t>(std::max(maxParticles, 0))) return;
  Particle p;
  const float angle = (NextUnit() - 0.5f) * std::clamp(spreadAngle, 0.0f, 360.0f);
  const Vec2 direction = Rotated(GetTransform().Up(), angle);
  const float speed = startSpeed * (1.0f - Clamp01(speedSpread) * NextUnit());
  if (emitRadius > 0.0f) {
    const float radius = emitRadius * std::sqrt(NextUnit());
    position = position + Rotated({radius, 0.0f}, NextUnit() * 360.0f);
  }
  p.position = position + direction * (speed * preAge);
  p.velocity = direction * speed;
  p.age = preAge;
  p.lifetime = lifetime;
  p.size = startSize;
  p.rotation = NextUnit() * 360.0f;
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleEffect::Advance(float dt) {
  // A burst-only effect between two plays (a ball's splash between hits) has nothing to move
  // or spread: its object's position is not even read.
  if (!emitting_ && particles_.empty() && rateOverTime <= 0.0f) {
    hasLastPosition_ = false;
    playing_ = false;
    return;
  }
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  const Vec2 here = GetTransform().Position().XY();
  const Vec2 from = hasLastPosition_ ? lastPosition_ : here;
  lastPosition_ = here;
  hasLastPosition_ = true;
  if (emitting_ && dt > 0.0f) {
    // The continuous stream is spread along the way the object moved this frame, each
    // particle already as old as the part of the frame since it left.
    rateCarry_ += std::max(rateOverTime, 0.0f) * dt;
    const int due = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(due);
    for (int i = 0; i < due; ++i) {
      const float along = (static_cast<float>(i) + 1.0f) / static_cast<float>(due);
      EmitAt(from + (here - from) * along, dt * (1.0f - along));
    }
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
      if (looping && duration > 0.0f) {
        cycleTime_ = std::fmod(cycleTime_, duration);
        Emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace pd
