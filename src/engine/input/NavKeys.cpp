/*
 * Maps key names and controller buttons to NavKey values, and turns queued key and stick events
 * into one frame's state. Pushes only append; Sample replays them in order onto the state left by
 * the frame before. Controller names resolve through NavKeyOf, so a named button and a real one
 * mean the same key.
 */
#include "engine/input/NavKeys.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pd::engine {
namespace {

struct Named {
  std::string_view name;
  std::optional<NavKey> key;
};

// NavKeyNames spells these names and the pad names out by hand, so a change here needs one there.
constexpr std::array kNames{
    Named{"left", NavKey::Left},
    Named{"right", NavKey::Right},
    Named{"up", NavKey::Up},
    Named{"down", NavKey::Down},
    Named{"tab", NavKey::Tab},
    Named{"tab-back", NavKey::TabBack},
    Named{"enter", NavKey::Confirm},
    Named{"shoot", NavKey::Shoot},
    Named{"back", NavKey::Back},
    Named{"slide-left", NavKey::SlideLeft},
    Named{"slide-right", NavKey::SlideRight},
};

constexpr std::array kPadNames{
    std::pair{std::string_view{"pad-a"}, PadButton::A},
    std::pair{std::string_view{"pad-b"}, PadButton::B},
    std::pair{std::string_view{"pad-x"}, PadButton::X},
    std::pair{std::string_view{"pad-y"}, PadButton::Y},
    std::pair{std::string_view{"pad-back"}, PadButton::Back},
    std::pair{std::string_view{"pad-start"}, PadButton::Start},
    std::pair{std::string_view{"pad-left"}, PadButton::DpadLeft},
    std::pair{std::string_view{"pad-right"}, PadButton::DpadRight},
    std::pair{std::string_view{"pad-up"}, PadButton::DpadUp},
    std::pair{std::string_view{"pad-down"}, PadButton::DpadDown},
    std::pair{std::string_view{"pad-lb"}, PadButton::LeftShoulder},
    std::pair{std::string_view{"pad-rb"}, PadButton::RightShoulder},
};

// NaN is tested first because clamp would let it through, and it would then spoil every sum made
// with the stick.
float Axis(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

}  // namespace

std::optional<NavKey> NavKeyOf(PadButton button) {
  switch (button) {
    case PadButton::A:
      return NavKey::Confirm;
    case PadButton::B:
    case PadButton::Start:
      return NavKey::Back;
    case PadButton::Back:
      return NavKey::Tab;
    case PadButton::DpadLeft:
      return NavKey::Left;
    case PadButton::DpadRight:
      return NavKey::Right;
    case PadButton::DpadUp:
      return NavKey::Up;
    case PadButton::DpadDown:
      return NavKey::Down;
    case PadButton::LeftShoulder:
      return NavKey::SlideLeft;
    case PadButton::RightShoulder:
      return NavKey::SlideRight;
    case PadButton::X:
    case PadButton::Y:
      return std::nullopt;
  }
  return std::nullopt;
}

// An empty result has two meanings that `known` tells apart: "pad-x" is known but has no key,
// while a misspelt name is not known. Matching is exact, including case.
std::optional<NavKey> NavKeyNamed(std::string_view name, bool& known) {
  known = true;
  for (const Named& named : kNames)
    if (named.name == name) return named.key;
  for (const auto& [padName, button] : kPadNames)
    if (padName == name) return NavKeyOf(button);
  known = false;
  return std::nullopt;
}

std::string_view NavKeyNames() {
  return "left, right, up, down, tab, tab-back, enter, shoot, back, slide-left, slide-right, pad-a, pad-b, pad-x, "
         "pad-y, pad-back, pad-start, pad-left, pad-right, pad-up, pad-down, pad-lb, pad-rb";
}

void NavKeyQueue::Push(NavKey key, bool down) { events_.push_back({key, down, {}}); }

void NavKeyQueue::PushStick(Vec2 axes) { events_.push_back({std::nullopt, false, {Axis(axes.x), Axis(axes.y)}}); }

const NavKeyState& NavKeyQueue::Sample() {
  // Only the presses last a single frame; held keys and the stick carry over until an event
  // changes them.
  state_.pressed = {};
  while (!events_.empty()) {
    const Event& event = events_.front();
    if (!event.key) {
      // Of several stick moves in one frame the last one wins.
      state_.stick = event.stick;
    } else {
      // The enumerator's value is the array index, so kNavKeyCount must grow with NavKey.
      const auto at = static_cast<std::size_t>(*event.key);
      // Down, up, down queued at once: the first frame sees a press and stops at the up; the next
      // applies the up and the second down, a new press. Events behind the waiting one, other
      // keys' included, wait too, which keeps their order.
      if (!event.down && state_.pressed[at]) break;  // pressed this frame: its release waits
      if (event.down && !state_.held[at]) state_.pressed[at] = true;
      state_.held[at] = event.down;
    }
    events_.pop_front();
  }
  return state_;
}

// A key still physically down counts as up until its next down event; its late release changes
// nothing.
void NavKeyQueue::Reset() {
  events_.clear();
  state_ = NavKeyState{};
}

}  // namespace pd::engine
