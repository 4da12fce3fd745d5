#pragma once
// A particle effect: bursts and continuous emission from its object, simulated in world space
// with game time. Each effect draws from its own seeded generator, so runs repeat exactly and
// the game's random draws are never touched.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rendering.h"

namespace pd {

class ParticleEffect : public Registered<ParticleEffect, Component> {
 public:
  static constexpr const char* kTypeName = "ParticleEffect";

  bool playOnWake = true;           ///< plays each time the effect becomes active and enabled
  bool looping = true;              ///< repeats its cycle (a burst at the start of each) until stopped
  float duration = 1.0f;            ///< seconds of game time of one cycle
  int burstCount = 0;               ///< particles emitted at once at the start of each cycle
  float rateOverTime = 10.0f;       ///< particles per second of game time while a cycle runs
  float lifetime = 1.0f;            ///< seconds of game time a particle lives
  float startSpeed = 5.0f;          ///< world units per second
  float speedSpread = 0.5f;         ///< 0..1: a particle's speed lies between startSpeed × (1 − spread) and startSpeed
  float startSize = 0.3f;           ///< diameter at birth (world units); the game writes it (streak sizes)
  float endSizeScale = 0.3f;        ///< size at the end of life over the size at birth
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  bool fadeOut = true;              ///< alpha falls to 0 over the particle's life
  float gravity = 0.0f;             ///< world units per second² pulling towards −y
  float spreadAngle = 360.0f;       ///< degrees of the cone around the object's up axis (360: all round)
  float emitRadius = 0.0f;          ///< world units: particles start within this disc around the object
  SpriteShape shape = SpriteShape::Circle;
  int maxParticles = 256;           ///< emission stops while this many are alive
  int seed = 0;                     ///< the generator's seed, read at the first emission; 0: one per effect, in order of first emission

  /// Starts a new cycle at once (with its burst), keeping the particles already alive.
  void Play();
  /// Stops emitting; the particles alive live out their lives.
  void Stop();
  /// Removes every particle at once.
  void Clear() { particles_.clear(); }
  /// Emits `count` particles now, whether playing or not.
  void Emit(int count);
  /// True from Play until Stop, or until a cycle that does not loop has ended and its last particle died.
  bool IsPlaying() const { return playing_; }
  /// True while a cycle runs (emission on).
  bool IsEmitting() const { return emitting_; }
  /// The particles alive now.
  std::size_t ParticleCount() const { return particles_.size(); }

  /// Plays when playOnWake is set.
  void OnEnable() override;
  /// Stops and clears: an effect switched off shows nothing when it comes back.
  void OnDisable() override;

  /// Particles one effect keeps alive or emits at once, at most.
  static constexpr int kMostParticles = 10'000;

  static void Describe(Fields<ParticleEffect>& f) {
    f.Field("playOnWake", &ParticleEffect::playOnWake)
        .Field("looping", &ParticleEffect::looping)
        .Field("duration", &ParticleEffect::duration, AboveUpTo(0.0f, 3600.0f))
        .Field("burstCount", &ParticleEffect::burstCount, Between(0, kMostParticles))
        .Field("rateOverTime", &ParticleEffect::rateOverTime, Between(0.0f, 10000.0f))
        .Field("lifetime", &ParticleEffect::lifetime, Between(0.0f, 3600.0f))
        .Field("startSpeed", &ParticleEffect::startSpeed)
        .Field("speedSpread", &ParticleEffect::speedSpread)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("endSizeScale", &ParticleEffect::endSizeScale)
        .Field("startColor", &ParticleEffect::startColor)
        .Field("fadeOut", &ParticleEffect::fadeOut)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("spreadAngle", &ParticleEffect::spreadAngle)
        .Field("emitRadius", &ParticleEffect::emitRadius)
        .Field("shape", &ParticleEffect::shape)
        .Field("maxParticles", &ParticleEffect::maxParticles, Between(0, kMostParticles))
        .Field("seed", &ParticleEffect::seed);
    f.Property<bool>("isPlaying", [](const ParticleEffect& p) { return p.IsPlaying(); });
    f.Property<int>("particleCount", [](const ParticleEffect& p) { return static_cast<int>(p.ParticleCount()); });
    f.Operation("Play", &ParticleEffect::Play).Operation("Stop", &ParticleEffect::Stop).Operation("Clear", &ParticleEffect::Clear);
  }

 private:
  friend struct RenderAccess;
  struct Particle {
    Vec2 position{};   // world units
    Vec2 velocity{};   // world units per second
    float age = 0.0f;  // seconds of game time
    float lifetime = 1.0f;
    float size = 0.3f;      // diameter at birth (world units)
    float rotation = 0.0f;  // degrees
    Color color{};          // startColor at birth
  };
  /// Moves the effect on by `dt` seconds of game time: ages, moves, emits.
  void Advance(float dt);
  void EmitAt(Vec2 position, float preAge);
  float NextUnit();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;     // seconds into the current cycle
  float rateCarry_ = 0.0f;     // fractional particles owed by the continuous rate
  Vec2 lastPosition_{};        // where the object was at the previous step (emission spreads along the way)
  bool hasLastPosition_ = false;
  std::uint64_t random_ = 0;   // splitmix64 state
  bool seeded_ = false;
};

}  // namespace pd
