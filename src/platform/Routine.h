#pragma once
// Routines: timed sequences written as C++20 coroutines. A behaviour starts one with
// StartRoutine(SomeRoutine()); it runs at once up to its first wait, then the engine resumes
// it when the wait is over (once per frame at most). A routine stops when its object is
// deactivated or destroyed.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace pd {

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Condition };
  Kind kind = Kind::None;
  double until = 0.0;            // game or real time at which the wait ends
  long long afterFrame = 0;      // NextFrame / EndOfFrame: the frame number it was asked in
  bool askedAtEndOfFrame = false;  // an end-of-frame wait asked during the end-of-frame phase
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
/// Fills in the wait of the awaiting routine; the engine's scheduler reads it.
double NowGameTime();
double NowRealTime();
long long NowFrame();
bool InEndOfFramePhase();

struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of game time (stretched by the time scale; frozen at time scale 0).
inline detail::WaitAwaiter WaitSeconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::GameSeconds, detail::NowGameTime() + seconds, 0, false, {}}};
}
/// Waits `seconds` of real time, whatever the time scale.
inline detail::WaitAwaiter WaitRealSeconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::RealSeconds, detail::NowRealTime() + seconds, 0, false, {}}};
}
/// Waits until the routine phase of the next frame.
inline detail::WaitAwaiter NextFrame() {
  return {RoutineWait{RoutineWait::Kind::NextFrame, 0.0, detail::NowFrame(), false, {}}};
}
/// Waits until the end of the current frame (after every frame step, contact and routine).
inline detail::WaitAwaiter EndOfFrame() {
  return {RoutineWait{RoutineWait::Kind::EndOfFrame, 0.0, detail::NowFrame(), detail::InEndOfFramePhase(), {}}};
}
/// Waits until `condition` is true, checked once per frame in the routine phase.
/// NOTE: g++ 12 destroys a capturing lambda written inside the co_await expression twice;
/// make the condition a local std::function first and await WaitUntil(that local).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {RoutineWait{RoutineWait::Kind::Condition, 0.0, detail::NowFrame(), false, std::move(condition)}};
}

}  // namespace pd
