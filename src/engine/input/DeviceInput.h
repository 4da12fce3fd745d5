#pragma once
// What a device's events mean to the game, whichever device reads them (a desktop window, a
// browser page): the mouse or the first finger as the one pointer, Escape, a phone's or the
// browser's back key as the back key, keys and a game controller's buttons and left stick,
// and losing or regaining focus (a hidden tab, a minimised window) as the application's pause.
#include "engine/input/NavKeys.h"
#include "platform/Math.h"

namespace pd::engine {

class DeviceInput {
 public:
  virtual ~DeviceInput() = default;
  /// The pointer went down at `pixels` (the window's, or the page's canvas's).
  virtual void PointerDown(Vec2 pixels) = 0;
  /// The pointer moved to `pixels` (held or not).
  virtual void PointerMove(Vec2 pixels) = 0;
  /// The pointer was released.
  virtual void PointerUp() = 0;
  /// The back key, once per press (key repeats are dropped).
  virtual void Back() = 0;
  /// A key or controller button went down or up (never NavKey::Back: that is Back).
  virtual void Key(NavKey key, bool down) = 0;
  /// A controller's left stick moved: x right, y up, each −1..1 past its dead zone.
  virtual void Stick(Vec2 axes) = 0;
  /// The application lost focus or was hidden (true), or came back (false).
  virtual void Pause(bool paused) = 0;
};

}  // namespace pd::engine
