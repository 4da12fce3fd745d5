#pragma once
// The primary pointer (the mouse, or the first finger on a phone) and the back key, as
// sampled at the start of each frame. A press and a release that arrive between two frames
// still show as one frame held and went down, then one frame released: no tap is lost.
#include "platform/Math.h"

namespace pd::Input {

/// The primary pointer is down this frame.
bool PointerHeld();
/// The primary pointer went down this frame (held is then true too).
bool PointerWentDown();
/// The primary pointer was released this frame (held is then false).
bool PointerReleased();
/// Where the pointer is, or was last, in window pixels (origin top-left, y down).
Vec2 PointerScreenPosition();
/// The back key (Escape on the desktop) went down this frame.
bool BackPressed();
/// The aim from the arrow keys, a controller's d-pad and left stick this frame: x right, y up,
/// length at most 1. Zero unless OpenAim was called the frame before.
Vec2 AimAxes();
/// The launch point's slide along the aim zone this frame (Shift+Left / Shift+Right, a
/// controller's shoulder buttons): −1 left, 1 right, 0 still. Zero unless OpenAim was called
/// the frame before.
float LaunchSlide();
/// Space, or Enter / a controller's A while no button shows the focus, went down this frame
/// with the aim open: the aim from AimAxes fires.
bool ShootPressed();
/// The game can take an aim from the keys now: in the next frame the directions aim and
/// Space / Enter / A shoot instead of moving and pressing the focus. Called every frame it holds.
void OpenAim();
/// The pointer is over a UI element that takes presses this frame (a button, a scroll bar,
/// an image that blocks, such as a loading curtain): a touch there is the UI's, not the game's.
bool PointerOverUi();

}  // namespace pd::Input
