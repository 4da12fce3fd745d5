#pragma once
// What a window's events mean to the game: the mouse as the one finger, Escape (and a phone's
// back key) as the back key, the keys and a game controller's buttons and left stick, losing
// and regaining focus as the application's pause.
#include "engine/input/NavKeys.h"
#include "platform/Math.h"

namespace pd::sdl {

class WindowInput {
 public:
  virtual ~WindowInput() = default;
  /// The left button went down at `windowPixels`.
  virtual void PointerDown(Vec2 windowPixels) = 0;
  /// The mouse moved to `windowPixels` (held or not).
  virtual void PointerMove(Vec2 windowPixels) = 0;
  /// The left button was released.
  virtual void PointerUp() = 0;
  /// Escape or the back key, once per press (key repeats are dropped).
  virtual void Back() = 0;
  /// A key or controller button went down or up (never NavKey::Back: that is Back).
  virtual void Key(engine::NavKey key, bool down) = 0;
  /// A controller's left stick moved: x right, y up, each −1..1 past its dead zone.
  virtual void Stick(Vec2 axes) = 0;
  /// The window lost focus or was minimised (true), or came back (false).
  virtual void Pause(bool paused) = 0;
};

}  // namespace pd::sdl
