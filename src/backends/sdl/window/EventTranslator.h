#pragma once
// A window's SDL events in the game's terms: the mouse or the first finger on a touch screen
// is the one finger (a second finger, or the mouse while a finger is down, is ignored until it
// lifts), Escape / Backspace / a phone's back key is the back key, F11 and Alt+Enter ask for
// full screen, losing and regaining focus pause and resume. The arrows (Shift+Left / Right
// slide the launch point), Tab (Shift+Tab back), Enter and Space, and a game controller's
// buttons and left stick, are the game's keys; every controller plays as one.
#include <cstdint>
#include <optional>

#include "engine/input/DeviceInput.h"
#include "platform/Math.h"

union SDL_Event;

namespace pd::sdl {

/// What the window itself must do after an event, beyond the game's input.
enum class WindowRequest {
  None,
  Close,             ///< the player closed the window
  ToggleFullScreen,  ///< F11 or Alt+Enter
};

/// Keeps which device holds the one finger from event to event.
class EventTranslator {
 public:
  /// Hands one event to `input`. `windowPoints` is the window's size in points, as mouse
  /// events report positions (touch positions arrive as fractions of it).
  WindowRequest Translate(const SDL_Event& event, Vec2 windowPoints, engine::DeviceInput& input);

 private:
  enum class Finger { None, Mouse, Touch };
  void FingerDown(std::int64_t touchFinger, Vec2 at, engine::DeviceInput& input);
  void FingerMotion(std::int64_t touchFinger, Vec2 at, engine::DeviceInput& input);
  void FingerUp(std::int64_t touchFinger, engine::DeviceInput& input);
  void MouseDown(Vec2 at, engine::DeviceInput& input);
  void MouseMotion(Vec2 at, engine::DeviceInput& input);
  void MouseUp(engine::DeviceInput& input);
  void KeyChange(const SDL_Event& event, engine::DeviceInput& input);
  void PadButton(std::uint8_t button, bool down, engine::DeviceInput& input);
  void PadAxis(std::uint8_t axis, std::int16_t value, engine::DeviceInput& input);

  Finger holder_ = Finger::None;         // what holds the one finger now
  std::optional<std::int64_t> touchId_;  // the touch finger that holds it
  Vec2 stick_{};                         // the left stick as last handed on
};

}  // namespace pd::sdl
