#pragma once
// One frame of the played window, shared by the game's window loop and the tests that push
// SDL events through it: the screen's layout, the waiting events, the game's step.

namespace pd::sdl {
class SdlWindow;
class SdlRenderer;
}  // namespace pd::sdl

namespace pd::app {

class Runtime;

/// Lays the frame out for the window's present size, hands every waiting event to the run and
/// steps it by `delta` seconds (not yet shown: see Runtime::Present). False once the player
/// closed the window.
bool StepWindowFrame(Runtime& runtime, sdl::SdlWindow& window, const sdl::SdlRenderer& screen, double delta);

}  // namespace pd::app
