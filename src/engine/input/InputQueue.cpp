#include "engine/input/InputQueue.h"

namespace pd::engine {

void InputQueue::PushPointerDown(Vec2 px) { events_.push_back({Kind::Down, px}); }
void InputQueue::PushPointerMove(Vec2 px) { events_.push_back({Kind::Move, px}); }
void InputQueue::PushPointerUp() { events_.push_back({Kind::Up, {}}); }
void InputQueue::PushBack() { events_.push_back({Kind::Back, {}}); }

const PointerState& InputQueue::Sample() {
  state_.wentDown = false;
  state_.released = false;
  state_.backPressed = false;
  bool changed = false;
  while (!events_.empty() && Apply(events_.front(), changed)) events_.pop_front();
  return state_;
}

bool InputQueue::Apply(const Event& event, bool& changed) {
  switch (event.kind) {
    case Kind::Down:
      if (!state_.held) {
        if (changed) return false;  // a second change this frame: it waits
        state_.held = state_.wentDown = changed = true;
      }
      state_.position = event.position;
      return true;
    case Kind::Up:
      if (state_.held) {
        if (changed) return false;
        state_.held = false;
        state_.released = changed = true;
      }
      return true;
    case Kind::Move:
      state_.position = event.position;
      return true;
    case Kind::Back:
      state_.backPressed = true;
      return true;
  }
  return true;
}

void InputQueue::Reset() {
  events_.clear();
  const Vec2 last = state_.position;
  state_ = PointerState{};
  state_.position = last;
}

}  // namespace pd::engine
