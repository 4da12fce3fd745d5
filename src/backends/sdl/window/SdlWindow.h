#pragma once
// The game's window: SDL's video and events started for it, the window itself (resizable,
// full screen on F11 or Alt+Enter, at the screen's pixel density), its events translated into
// the game's input (game controllers too), and the real time between frames.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backends/sdl/window/EventTranslator.h"
#include "backends/sdl/window/GameControllers.h"
#include "engine/input/DeviceInput.h"

struct SDL_Window;

namespace pd::sdl {

/// True when there is a display to open a window on: DISPLAY or WAYLAND_DISPLAY is set, or
/// SDL_VIDEODRIVER names a video driver of the player's choice.
bool DisplayAvailable();

/// Where the window sits and how large it is when not full screen, and whether it is.
struct WindowPlacement {
  int x = 0;                ///< points from the left of the desktop
  int y = 0;                ///< points from the top of the desktop
  int width = 1280;         ///< points
  int height = 720;         ///< points
  bool fullScreen = false;  ///< the whole desktop of its display, no mode change
};

/// How to open the window; every field has its usual value.
struct SdlWindowDef {
  std::string title = "Pindrelle";
  int width = 1280;  ///< points at start (more pixels on a high-density screen); the window is resizable
  int height = 720;  ///< points at start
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
  bool PumpEvents(engine::DeviceInput& input);
  /// Drops every waiting event (a script is the only input; the window only stays alive).
  void DiscardEvents();
  /// Moves and sizes the window as stored, kept on a display and no smaller than 320×180
  /// points, and shows it (it opens hidden so a stored placement shows no jump).
  void Show(const std::optional<WindowPlacement>& placement);
  /// Where the window is now; while full screen, the size and place it returns to.
  WindowPlacement Placement() const;
  /// Switches between full screen (the desktop's resolution, no mode change) and the window.
  void SetFullScreen(bool fullScreen);
  /// Real seconds since the previous call (since Open for the first).
  float SecondsSinceLastFrame();

 private:
  /// Notes the windowed size and place while not full screen.
  void NoteWindowed();

  SDL_Window* window_;
  std::uint64_t lastFrame_;
  EventTranslator translator_;
  GameControllers controllers_;
  WindowPlacement windowed_;  // the last windowed size and place
  bool fullScreen_ = false;
};

/// Opens `url` in the system's browser; false when it cannot.
bool OpenUrlWithSystem(const char* url);

}  // namespace pd::sdl
