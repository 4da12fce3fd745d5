#pragma once
// The keys and game-controller buttons the game is played with besides the pointer, in the
// game's terms rather than a device's: four directions (aim in a level, focus elsewhere), the
// focus's next and previous (Tab, Shift+Tab), confirm (Enter, a controller's A: press the
// focused button, or shoot), shoot (Space), back, and the launch point's slide along the aim
// zone (Shift+Left / Shift+Right, a controller's shoulder buttons). A controller's left stick
// is an analog direction. Sampled once a frame like the pointer: a tap between two frames is
// one frame held.
#include <array>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/Math.h"

namespace pd::engine {

enum class NavKey { Left, Right, Up, Down, Tab, TabBack, Confirm, Shoot, Back, SlideLeft, SlideRight };
inline constexpr int kNavKeyCount = 11;

/// A game controller's buttons (the layout of SDL's game controller API, named by position).
enum class PadButton { A, B, X, Y, Back, Start, DpadLeft, DpadRight, DpadUp, DpadDown, LeftShoulder, RightShoulder };

/// What a controller button means: A confirms, B and Start are the back key, Back (select)
/// moves the focus on, the d-pad is the four directions, the shoulder buttons slide the launch
/// point; X and Y mean nothing yet.
std::optional<NavKey> NavKeyOf(PadButton button);
/// A key by its protocol name (left, right, up, down, tab, tab-back, enter, shoot, back,
/// slide-left, slide-right), or a controller button as `pad-a`, `pad-b`, `pad-x`, `pad-y`,
/// `pad-back`, `pad-start`, `pad-left`, `pad-right`, `pad-up`, `pad-down`, `pad-lb`, `pad-rb`; nullopt for another name
/// (or a button that means nothing). `known` says whether the name was one of them at all.
std::optional<NavKey> NavKeyNamed(std::string_view name, bool& known);
/// The names NavKeyNamed knows, for an error message.
std::string_view NavKeyNames();

/// One frame's keys.
struct NavKeyState {
  std::array<bool, kNavKeyCount> held{};     ///< down this frame
  std::array<bool, kNavKeyCount> pressed{};  ///< went down this frame
  Vec2 stick{};                              ///< the left stick, x right and y up, each −1..1 (dead zone removed)

  bool Held(NavKey key) const { return held[static_cast<int>(key)]; }
  bool Pressed(NavKey key) const { return pressed[static_cast<int>(key)]; }
};

class NavKeyQueue {
 public:
  /// A key went down (true) or up (false); a down while held and an up while not are ignored.
  void Push(NavKey key, bool down);
  /// The left stick moved to `axes` (x right, y up; each clamped to −1..1, NaN as 0).
  void PushStick(Vec2 axes);
  /// This frame's keys: the queued events in order, up to the first that would release a
  /// key pressed this very frame (it waits for the next one, so no tap is lost).
  const NavKeyState& Sample();
  const NavKeyState& State() const { return state_; }
  /// Forgets queued events and lets go of every key and the stick (a restart).
  void Reset();

 private:
  struct Event {
    std::optional<NavKey> key;  // none: a stick move
    bool down = false;
    Vec2 stick{};
  };
  std::deque<Event> events_;
  NavKeyState state_{};
};

}  // namespace pd::engine
