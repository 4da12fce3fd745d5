#pragma once
// One frame of the played window, shared by the game's window loop and the tests that push
// SDL events through it: the screen's layout, the waiting events, the game's step.
#include "backends/sdl/window/WindowInput.h"

namespace pd::sdl {
class SdlWindow;
class SdlRenderer;
}  // namespace pd::sdl

namespace pd::app {

class Runtime;

/// The window's events as the run's input.
class RuntimeInput final : public sdl::WindowInput {
 public:
  explicit RuntimeInput(Runtime& runtime) : runtime_(runtime) {}
  void PointerDown(Vec2 windowPixels) override;
  void PointerMove(Vec2 windowPixels) override;
  void PointerUp() override;
  void Back() override;
  void Key(engine::NavKey key, bool down) override;
  void Stick(Vec2 axes) override;
  void Pause(bool paused) override;

 private:
  Runtime& runtime_;
};

/// Lays the frame out for the window's present size, hands every waiting event to the run and
/// steps it by `delta` seconds (not yet shown: see Runtime::Present). False once the player
/// closed the window.
bool StepWindowFrame(Runtime& runtime, sdl::SdlWindow& window, const sdl::SdlRenderer& screen, RuntimeInput& input,
                     double delta);

}  // namespace pd::app
