#include "engine/input/InputQueue.h"

#include <algorithm>
#include <cmath>

namespace pd::engine {

namespace {
// A pointer far off the window (or not a number at all) would turn into a drag the aiming
// maths cannot hold: it is kept within this many pixels of the window, and NaN keeps the
// last position.
constexpr float kFarthestPixel = 100'000.0f;

float Clamped(float v, float last) { return std::isnan(v) ? last : std::clamp(v, -kFarthestPixel, kFarthestPixel); }
}  // namespace

Vec2 InputQueue::Tamed(Vec2 px) const {
  Vec2 last = state_.position;
  for (auto it = events_.rbegin(); it != events_.rend(); ++it)
    if (it->kind == Kind::Down || it->kind == Kind::Move) {
      last = it->position;
      break;
    }
  return {Clamped(px.x, last.x), Clamped(px.y, last.y)};
}

void InputQueue::PushPointerDown(Vec2 px) { events_.push_back({Kind::Down, Tamed(px)}); }
void InputQueue::PushPointerMove(Vec2 px) { events_.push_back({Kind::Move, Tamed(px)}); }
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
