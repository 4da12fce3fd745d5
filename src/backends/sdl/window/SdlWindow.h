#pragma once
// The game's window: SDL's video and events started for it, the window itself, its events
// translated into the game's input, and the real time between frames.
#include <cstdint>
#include <memory>
#include <string>

#include "backends/sdl/window/WindowInput.h"

struct SDL_Window;

namespace pd::sdl {

/// True when there is a display to open a window on: DISPLAY or WAYLAND_DISPLAY is set, or
/// SDL_VIDEODRIVER names a video driver of the player's choice.
bool DisplayAvailable();

/// How to open the window; every field has its usual value.
struct SdlWindowDef {
  std::string title = "Pindrelle";
  int width = 1280;  ///< pixels at start; the window is resizable
  int height = 720;  ///< pixels at start
};

class SdlWindow {
  struct Token {
    explicit Token() = default;
  };

 public:
  /// Starts SDL's video and opens the window; nullptr and a reason on failure.
  static std::unique_ptr<SdlWindow> Open(const SdlWindowDef& def, std::string& error);
  /// Use Open.
  SdlWindow(Token, SDL_Window* window);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// The SDL window, for the renderer that draws into it.
  SDL_Window* Handle() const { return window_; }
  /// Hands every waiting event to `input`; false once the player closed the window.
  bool PumpEvents(WindowInput& input);
  /// Drops every waiting event (a script is the only input; the window only stays alive).
  void DiscardEvents();
  /// Real seconds since the previous call (since Open for the first).
  float SecondsSinceLastFrame();

 private:
  SDL_Window* window_;
  std::uint64_t lastFrame_;
};

/// Opens `url` in the system's browser; false when it cannot.
bool OpenUrlWithSystem(const char* url);

}  // namespace pd::sdl
