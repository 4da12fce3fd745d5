/*
 * Runs one frame of the window in a fixed order, layout, then events, then the game's step, and
 * leaves showing the result to the caller.
 */
#include "app/WindowFrame.h"

#include "app/Runtime.h"
#include "backends/sdl/render/SdlRenderer.h"
#include "backends/sdl/window/SdlWindow.h"

namespace pd::app {

bool StepWindowFrame(Runtime& runtime, sdl::SdlWindow& window, const sdl::SdlRenderer& screen, double delta) {
  // Taken from the screen on every frame, because the window can be resized between two frames;
  // set first, so the events and the step both run under the new layout.
  runtime.SetOutputViewport(screen.GetViewport());
  // The answer is kept until the end instead of returning at once: the frame in which the player
  // closes the window is still stepped, with the events that came before it.
  const bool open = window.PumpEvents(runtime);
  runtime.Frame(delta);
  return open;
}

}  // namespace pd::app
