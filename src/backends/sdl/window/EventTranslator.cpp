/*
 * Turns SDL events into calls on a DeviceInput, and returns a request when the window itself has
 * to act. Translate sorts events by type: presses and moves pass through holder_, which lets one
 * device at a time own the pointer, keys and controller buttons are looked up as NavKeys, and
 * stick and focus events become Stick and Pause calls. The holder, its touch id and the last stick
 * position carry over between events, so events must be handed on in the order they arrive: a
 * release only makes sense against the press before it.
 */
#include "backends/sdl/window/EventTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace pd::sdl {
namespace {

using engine::NavKey;

// A stick nearer its centre than this (of its full travel) rests: worn sticks never rest at 0.
constexpr float kStickDeadZone = 0.25f;

bool IsBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

// F11 counts with any modifiers, Enter only while either Alt is held.
bool IsFullScreenKey(const SDL_Keysym& key) {
  const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT) != 0);
}

// The game's key of a keyboard key, or nullopt (the back and full-screen keys are not here).
std::optional<NavKey> NavKeyOfKey(const SDL_Keysym& key) {
  // Shift is read from the event's own modifiers, so the same physical key can map differently on
  // its down and its up; KeyChange makes up for that.
  switch (key.sym) {
    case SDLK_LEFT:
      return (key.mod & KMOD_SHIFT) != 0 ? NavKey::SlideLeft : NavKey::Left;
    case SDLK_RIGHT:
      return (key.mod & KMOD_SHIFT) != 0 ? NavKey::SlideRight : NavKey::Right;
    case SDLK_UP:
      return NavKey::Up;
    case SDLK_DOWN:
      return NavKey::Down;
    case SDLK_TAB:
      return (key.mod & KMOD_SHIFT) != 0 ? NavKey::TabBack : NavKey::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return NavKey::Confirm;
    case SDLK_SPACE:
      return NavKey::Shoot;
    default:
      return std::nullopt;
  }
}

// The key's meaning with Shift the other way round (Tab and Shift+Tab, the arrows and sliding).
std::optional<NavKey> ShiftedOther(NavKey key) {
  // The pairs must mirror those in NavKeyOfKey: a shifted meaning added there but not here could
  // stay held after its key is let go.
  switch (key) {
    case NavKey::Tab:
      return NavKey::TabBack;
    case NavKey::TabBack:
      return NavKey::Tab;
    case NavKey::Left:
      return NavKey::SlideLeft;
    case NavKey::SlideLeft:
      return NavKey::Left;
    case NavKey::Right:
      return NavKey::SlideRight;
    case NavKey::SlideRight:
      return NavKey::Right;
    default:
      return std::nullopt;
  }
}

std::optional<engine::PadButton> PadButtonOf(std::uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return engine::PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return engine::PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return engine::PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return engine::PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return engine::PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return engine::PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return engine::PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return engine::PadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return engine::PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return engine::PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return engine::PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return engine::PadButton::RightShoulder;
    default:
      // Buttons without a case, such as the stick clicks, end here and PadButton ignores them.
      return std::nullopt;
  }
}

// An axis value as −1..1 with the dead zone cut out and the rest stretched to the full range.
float StickAxis(std::int16_t value) {
  // The axis range is lopsided: −32768 / 32767 falls just below −1, so it is held at −1.
  const float v = std::max(-1.0f, static_cast<float>(value) / 32767.0f);
  const float beyond = std::abs(v) - kStickDeadZone;
  if (beyond <= 0.0f) return 0.0f;
  // Stretching what lies beyond the dead zone makes the output grow from 0 instead of jumping to
  // 0.25 at its border: 0.625 gives 0.375 / 0.75 = 0.5, and full travel still gives 1. Each axis
  // is cut on its own.
  return std::copysign(beyond / (1.0f - kStickDeadZone), v);
}

void TranslateWindowEvent(const SDL_WindowEvent& event, engine::DeviceInput& input) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      // Minimising a window often takes its focus as well, so the same Pause call may come twice
      // in a row.
      input.Pause(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      input.Pause(false);
      break;
    default:
      break;
  }
}

Vec2 TouchPoint(const SDL_TouchFingerEvent& finger, Vec2 windowPoints) {
  // A finger at (0.5, 0.25) in a window of 800 × 600 points lands on (400, 150), the same units as
  // the mouse.
  return {finger.x * windowPoints.x, finger.y * windowPoints.y};
}

Vec2 MousePoint(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

WindowRequest EventTranslator::Translate(const SDL_Event& event, Vec2 windowPoints, engine::DeviceInput& input) {
  switch (event.type) {
    case SDL_QUIT:
      return WindowRequest::Close;
    case SDL_FINGERDOWN:
      FingerDown(event.tfinger.fingerId, TouchPoint(event.tfinger, windowPoints), input);
      break;
    case SDL_FINGERMOTION:
      FingerMotion(event.tfinger.fingerId, TouchPoint(event.tfinger, windowPoints), input);
      break;
    case SDL_FINGERUP:
      FingerUp(event.tfinger.fingerId, input);
      break;
    // Mouse events that SDL makes up from a touch are dropped: the touch itself is the finger.
    case SDL_MOUSEBUTTONDOWN:
      // Down and up apply the same filter, so another button's release cannot end a left-button
      // press.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        MouseDown(MousePoint(event.button.x, event.button.y), input);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) MouseMotion(MousePoint(event.motion.x, event.motion.y), input);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) MouseUp(input);
      break;
    case SDL_KEYDOWN:
      // Holding a key makes the system send repeated downs; only the first is passed on, so
      // holding Escape goes back once.
      if (event.key.repeat) break;
      // Returning here keeps Alt+Enter from also arriving as Confirm.
      if (IsFullScreenKey(event.key.keysym)) return WindowRequest::ToggleFullScreen;
      // Back acts on the press alone. NavKeyOfKey has no entry for these keys, so the KeyChange
      // call after it does nothing for them.
      if (IsBackKey(event.key.keysym.sym)) input.Back();
      KeyChange(event, input);
      break;
    case SDL_KEYUP:
      KeyChange(event, input);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      PadButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, input);
      break;
    case SDL_CONTROLLERAXISMOTION:
      PadAxis(event.caxis.axis, event.caxis.value, input);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // A stick pulled out mid-aim must not go on aiming.
      if (stick_.x != 0.0f || stick_.y != 0.0f) {
        // Which controller was removed is not checked, since all of them feed this one stick. The
        // stored value is cleared as well, so that PadAxis compares the next movement against
        // rest.
        stick_ = {};
        input.Stick(stick_);
      }
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window, input);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      input.Pause(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      input.Pause(false);
      break;
    default:
      break;
  }
  // Reached by events that were handled and by those nobody wanted; only closing and full screen
  // return earlier.
  return WindowRequest::None;
}

void EventTranslator::KeyChange(const SDL_Event& event, engine::DeviceInput& input) {
  const bool down = event.type == SDL_KEYDOWN;
  // Only the down is filtered. If Enter goes down first and Alt joins before it is let go, the up
  // must still release Confirm.
  if (down && IsFullScreenKey(event.key.keysym)) return;  // Alt+Enter is not Enter
  if (const std::optional<NavKey> key = NavKeyOfKey(event.key.keysym)) {
    // Shift may change between a key's down and up: its up lets go of both meanings.
    if (!down) {
      // Press Shift+Tab, let go of Shift, then of Tab: the down was TabBack but the up reads as
      // Tab. Releasing both keeps TabBack from staying held.
      if (const std::optional<NavKey> other = ShiftedOther(*key)) input.Key(*other, false);
    }
    input.Key(*key, down);
  }
}

void EventTranslator::PadButton(std::uint8_t button, bool down, engine::DeviceInput& input) {
  const std::optional<engine::PadButton> pad = PadButtonOf(button);
  // Two lookups in a row, SDL button to PadButton and then to NavKey; a button missing from either
  // is ignored.
  const std::optional<NavKey> key = pad ? engine::NavKeyOf(*pad) : std::nullopt;
  if (!key) return;
  // Back is a single action rather than a held key, so its release is swallowed, as on the
  // keyboard.
  if (*key == NavKey::Back) {
    if (down) input.Back();
    return;
  }
  input.Key(*key, down);
}

void EventTranslator::PadAxis(std::uint8_t axis, std::int16_t value, engine::DeviceInput& input) {
  // Each event carries one axis, so the other keeps its last value from this copy.
  Vec2 stick = stick_;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
    stick.x = StickAxis(value);
  } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
    stick.y = 0.0f - StickAxis(value);  // SDL's y grows downwards (0 - v: no negative zero)
  } else {
    // The right stick and the triggers are not used.
    return;
  }
  // Jitter inside the dead zone maps to 0 each time, so a resting stick causes no further calls.
  if (stick.x == stick_.x && stick.y == stick_.y) return;
  stick_ = stick;
  input.Stick(stick_);
}

void EventTranslator::FingerDown(std::int64_t touchFinger, Vec2 at, engine::DeviceInput& input) {
  if (holder_ != Finger::None) return;  // a second finger, or the mouse is down
  holder_ = Finger::Touch;
  // Kept so that the moves and the lift of other fingers can be told apart from this one's.
  touchId_ = touchFinger;
  input.PointerDown(at);
}

void EventTranslator::FingerMotion(std::int64_t touchFinger, Vec2 at, engine::DeviceInput& input) {
  if (holder_ == Finger::Touch && touchId_ == touchFinger) input.PointerMove(at);
}

void EventTranslator::FingerUp(std::int64_t touchFinger, engine::DeviceInput& input) {
  // An ignored finger lifting must not end the press of the one that holds the pointer.
  if (holder_ != Finger::Touch || touchId_ != touchFinger) return;
  // A finger still resting on the screen does not take over now; it has to lift and touch again.
  holder_ = Finger::None;
  touchId_.reset();
  input.PointerUp();
}

void EventTranslator::MouseDown(Vec2 at, engine::DeviceInput& input) {
  // Only a touch blocks the mouse; a press while the mouse already holds the pointer is passed on
  // again.
  if (holder_ == Finger::Touch) return;
  holder_ = Finger::Mouse;
  input.PointerDown(at);
}

// The mouse moves the pointer while no touch holds it, so a hover over a button is seen too.
void EventTranslator::MouseMotion(Vec2 at, engine::DeviceInput& input) {
  if (holder_ != Finger::Touch) input.PointerMove(at);
}

void EventTranslator::MouseUp(engine::DeviceInput& input) {
  // If the press was ignored because a touch held the pointer, its release is ignored too and the
  // touch carries on.
  if (holder_ != Finger::Mouse) return;
  holder_ = Finger::None;
  input.PointerUp();
}

}  // namespace pd::sdl
