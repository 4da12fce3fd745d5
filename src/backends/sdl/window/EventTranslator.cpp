#include "backends/sdl/window/EventTranslator.h"

#include <SDL.h>

namespace pd::sdl {
namespace {

bool IsBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

bool IsFullScreenKey(const SDL_Keysym& key) {
  const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT) != 0);
}

void TranslateWindowEvent(const SDL_WindowEvent& event, WindowInput& input) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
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
  return {finger.x * windowPoints.x, finger.y * windowPoints.y};
}

Vec2 MousePoint(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

WindowRequest EventTranslator::Translate(const SDL_Event& event, Vec2 windowPoints, WindowInput& input) {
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
      if (event.key.repeat) break;
      if (IsFullScreenKey(event.key.keysym)) return WindowRequest::ToggleFullScreen;
      if (IsBackKey(event.key.keysym.sym)) input.Back();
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
  return WindowRequest::None;
}

void EventTranslator::FingerDown(std::int64_t touchFinger, Vec2 at, WindowInput& input) {
  if (holder_ != Finger::None) return;  // a second finger, or the mouse is down
  holder_ = Finger::Touch;
  touchId_ = touchFinger;
  input.PointerDown(at);
}

void EventTranslator::FingerMotion(std::int64_t touchFinger, Vec2 at, WindowInput& input) {
  if (holder_ == Finger::Touch && touchId_ == touchFinger) input.PointerMove(at);
}

void EventTranslator::FingerUp(std::int64_t touchFinger, WindowInput& input) {
  if (holder_ != Finger::Touch || touchId_ != touchFinger) return;
  holder_ = Finger::None;
  touchId_.reset();
  input.PointerUp();
}

void EventTranslator::MouseDown(Vec2 at, WindowInput& input) {
  if (holder_ == Finger::Touch) return;
  holder_ = Finger::Mouse;
  input.PointerDown(at);
}

// The mouse moves the pointer while no touch holds it, so a hover over a button is seen too.
void EventTranslator::MouseMotion(Vec2 at, WindowInput& input) {
  if (holder_ != Finger::Touch) input.PointerMove(at);
}

void EventTranslator::MouseUp(WindowInput& input) {
  if (holder_ != Finger::Mouse) return;
  holder_ = Finger::None;
  input.PointerUp();
}

}  // namespace pd::sdl
