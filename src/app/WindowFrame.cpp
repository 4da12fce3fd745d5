#include "app/WindowFrame.h"

#include "app/Runtime.h"
#include "backends/sdl/render/SdlRenderer.h"
#include "backends/sdl/window/SdlWindow.h"

namespace pd::app {

void RuntimeInput::PointerDown(Vec2 windowPixels) { runtime_.PointerDown(windowPixels); }
void RuntimeInput::PointerMove(Vec2 windowPixels) { runtime_.PointerMove(windowPixels); }
void RuntimeInput::PointerUp() { runtime_.PointerUp(); }
void RuntimeInput::Back() { runtime_.Back(); }
void RuntimeInput::Key(engine::NavKey key, bool down) { runtime_.Key(key, down); }
void RuntimeInput::Stick(Vec2 axes) { runtime_.Stick(axes); }
void RuntimeInput::Pause(bool paused) { runtime_.Pause(paused); }

bool StepWindowFrame(Runtime& runtime, sdl::SdlWindow& window, const sdl::SdlRenderer& screen, RuntimeInput& input,
                     double delta) {
  runtime.SetOutputViewport(screen.GetViewport());
  const bool open = window.PumpEvents(input);
  runtime.Frame(delta);
  return open;
}

}  // namespace pd::app
