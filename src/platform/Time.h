#pragma once
// Time as the game sees it. Game time runs at the time scale; real time does not.

namespace pd::Time {

/// Seconds of game time of this frame (real delta × time scale); inside a physics-step hook
/// the fixed step.
float DeltaTime();
/// Seconds of real time of this frame.
float RealDeltaTime();
/// Game time since start, in seconds (at the start of this frame).
double GameTime();
/// Real time since the application started, in seconds.
double RealTimeSinceStart();
/// The shortest physics step SetFixedStep takes, in seconds.
inline constexpr float kShortestFixedStep = 0.0001f;

/// 1 is normal speed, 0 stops physics and every game-time wait.
float TimeScale();
/// A negative or non-finite scale is refused with a warning in the log; the old one is kept.
void SetTimeScale(float scale);
/// Seconds of game time per physics step (0.02 by default).
float FixedStep();
/// A step shorter than kShortestFixedStep, or not finite, is refused with a warning; the old one is kept.
void SetFixedStep(float seconds);
/// Number of frames since start.
long long FrameCount();

}  // namespace pd::Time
