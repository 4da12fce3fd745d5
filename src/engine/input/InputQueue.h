#pragma once
// The raw pointer and back-key events of a backend or the automation protocol, turned into
// one frame's input state at a time. Events that would change the pointer twice in one frame
// (a down and its up before the same frame) wait for the next frame, so no tap is lost.
#include <deque>

#include "platform/Math.h"

namespace pd::engine {

/// The primary pointer and the back key as one frame sees them.
struct PointerState {
  bool held = false;         ///< down this frame
  bool wentDown = false;     ///< went down this frame
  bool released = false;     ///< was released this frame
  Vec2 position{};           ///< window pixels (origin top-left, y down); kept after release
  bool backPressed = false;  ///< the back key went down this frame
};

class InputQueue {
 public:
  /// The pointer goes down at a window pixel (a second down while held is a move); a pixel
  /// far outside the window is clamped to within 100,000 pixels of it.
  void PushPointerDown(Vec2 px);
  /// The pointer moves to a window pixel (held or not).
  void PushPointerMove(Vec2 px);
  /// The pointer is released (ignored while not held).
  void PushPointerUp();
  /// The back key went down and up.
  void PushBack();

  /// This frame's state: the last one moved on by the queued events, in order, up to the
  /// first that would be a second press or release this frame; the rest wait.
  const PointerState& Sample();
  /// The state of the last Sample.
  const PointerState& State() const { return state_; }
  /// This frame's back press was taken (by an open panel): nobody else sees it.
  void TakeBackPress() { state_.backPressed = false; }
  /// Forgets queued events and lets go of the pointer (a restart).
  void Reset();

 private:
  enum class Kind { Down, Move, Up, Back };
  struct Event {
    Kind kind = Kind::Move;
    Vec2 position{};
  };
  /// A pixel kept within reach of the window (NaN: the last position).
  Vec2 Tamed(Vec2 px) const;
  /// Applies one event; false when it must wait for the next frame.
  bool Apply(const Event& event, bool& changedThisFrame);

  std::deque<Event> events_;
  PointerState state_{};
};

}  // namespace pd::engine
