/*
 * Starts SDL, owns the window and turns SDL's event queue into calls on a WindowInput. Open brings
 * up video and events first and the window second, shutting SDL down again if either step fails;
 * the destructor goes the opposite way. PumpEvents drains the queue through Translate, and only
 * SDL_QUIT makes it report that the window closed.
 */
#include "backends/sdl/window/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>

namespace pd::sdl {
namespace {

// getenv gives null for an absent variable, so the pointer is tested before its first character; a
// variable set to nothing counts as unset.
bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// SDL marks the key-downs it sends while a key is held as repeats, so holding Escape gives one
// Back, not a stream of them.
bool IsBackKey(const SDL_KeyboardEvent& key) {
  return !key.repeat && (key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_AC_BACK);
}

void TranslateWindowEvent(const SDL_WindowEvent& event, WindowInput& input) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      // Minimising can bring both events, so an input may be paused twice in a row and must accept
      // that.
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

// One event into the game's input; false for the window's close.
bool Translate(const SDL_Event& event, WindowInput& input) {
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT)
        input.PointerDown({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
      break;
    case SDL_MOUSEMOTION:
      input.PointerMove({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) input.PointerUp();
      break;
    case SDL_KEYDOWN:
      if (IsBackKey(event.key)) input.Back();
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
  return true;
}

}  // namespace

bool DisplayAvailable() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER"); }

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlWindowDef& def, std::string& error) {
  // With this hint Android's back button arrives as an SDLK_AC_BACK key press, which IsBackKey
  // accepts, instead of leaving the application.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    // The message is copied before SDL_Quit, since shutting down may clear or replace it.
    error = std::string("cannot start the display: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  SDL_Window* window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                        def.height, SDL_WINDOW_RESIZABLE);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  // The constructor has to be public for make_unique, but Token is private, so outside code cannot
  // name it and goes through Open.
  return std::make_unique<SdlWindow>(Token{}, window);
}

SdlWindow::SdlWindow(Token, SDL_Window* window) : window_(window), lastFrame_(SDL_GetPerformanceCounter()) {}

// The window needs the video system to be destroyed, so SDL_Quit comes last. Whatever was built on
// Handle() must be released before this runs.
SdlWindow::~SdlWindow() {
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlWindow::PumpEvents(WindowInput& input) {
  // A quit only clears the flag; the loop goes on, so events queued behind it still reach the
  // input and none waits for the next call.
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (!Translate(event, input)) open = false;
  return open;
}

void SdlWindow::DiscardEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
}

float SdlWindow::SecondsSinceLastFrame() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  // The subtraction is done on 64-bit integers first, because a large raw counter would lose its
  // low digits as a float. At 1,000,000,000 ticks a second, 16,000,000 ticks give 0.016.
  const float seconds = static_cast<float>(now - lastFrame_) / static_cast<float>(SDL_GetPerformanceFrequency());
  lastFrame_ = now;
  return seconds;
}

bool OpenUrlWithSystem(const char* url) { return SDL_OpenURL(url) == 0; }

}  // namespace pd::sdl
