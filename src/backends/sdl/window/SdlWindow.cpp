/*
 * Opens one SDL window and keeps its windowed placement apart from its full-screen state. Open
 * starts SDL and makes the window hidden, Show applies a stored placement and reveals it, and the
 * destructor shuts SDL down. PumpEvents passes each event to the controllers and the translator,
 * then acts on the request that comes back. Window events refresh windowed_, which Placement
 * reports and SetFullScreen restores.
 */
#include "backends/sdl/window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "backends/sdl/window/EventTranslator.h"

namespace pd::sdl {
namespace {

// A variable set to an empty string counts as unset.
bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The smallest window that still shows the game readably, in points.
constexpr int kMinWidth = 320;
constexpr int kMinHeight = 180;

// A stored placement made to fit the displays there are now: at least the smallest size, no
// larger than the display it lands on, and centred there when its corner is on no display.
WindowPlacement Fitted(WindowPlacement placement) {
  // Only the corner decides the display. With one usable area of 1920x1040 at 0,0, a stored
  // 1280x720 at 3000,200 is on no display and moves to 320,160.
  SDL_Rect bounds{0, 0, 0, 0};
  const SDL_Point corner{placement.x, placement.y};
  int display = -1;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect d;
    if (SDL_GetDisplayUsableBounds(i, &d) == 0 && SDL_PointInRect(&corner, &d)) {
      display = i;
      bounds = d;
      break;
    }
  }
  const bool onDisplay = display >= 0;
  if (!onDisplay && SDL_GetDisplayUsableBounds(0, &bounds) != 0) bounds = {0, 0, placement.width, placement.height};
  // The upper bound is raised to the minimum because std::clamp needs low <= high, even on a
  // display narrower than 320 points.
  placement.width = std::clamp(placement.width, kMinWidth, std::max(kMinWidth, bounds.w));
  placement.height = std::clamp(placement.height, kMinHeight, std::max(kMinHeight, bounds.h));
  if (!onDisplay) {
    placement.x = bounds.x + (bounds.w - placement.width) / 2;
    placement.y = bounds.y + (bounds.h - placement.height) / 2;
  }
  return placement;
}

}  // namespace

bool DisplayAvailable() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER"); }

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlWindowDef& def, std::string& error) {
  // Makes Android's back button arrive as a key event instead of leaving the application.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the display: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  SDL_Window* window =
      SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width, def.height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kMinWidth, kMinHeight);
  return std::make_unique<SdlWindow>(Token{}, window);
}

SdlWindow::SdlWindow(Token, SDL_Window* window) : window_(window), lastFrame_(SDL_GetPerformanceCounter()) {
  NoteWindowed();
}

SdlWindow::~SdlWindow() {
  // Must precede SDL_Quit: controllers_ itself is destroyed only after this body ends, when SDL is
  // already down.
  controllers_.CloseAll();
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlWindow::PumpEvents(engine::DeviceInput& input) {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    int width = 0, height = 0;
    // Read afresh for each event, as a full-screen switch inside this loop can change the size.
    SDL_GetWindowSize(window_, &width, &height);
    controllers_.Handle(event);
    switch (translator_.Translate(event, {static_cast<float>(width), static_cast<float>(height)}, input)) {
      case WindowRequest::Close:
        // The loop still empties the queue. The next call starts from true again, so the caller
        // must act on this false.
        open = false;
        break;
      case WindowRequest::ToggleFullScreen:
        SetFullScreen(!fullScreen_);
        break;
      case WindowRequest::None:
        break;
    }
    if (event.type == SDL_WINDOWEVENT) NoteWindowed();
  }
  return open;
}

void SdlWindow::Show(const std::optional<WindowPlacement>& placement) {
  if (placement) {
    const WindowPlacement fitted = Fitted(*placement);
    SDL_SetWindowSize(window_, fitted.width, fitted.height);
    SDL_SetWindowPosition(window_, fitted.x, fitted.y);
    NoteWindowed();
    windowed_ = fitted;
  }
  SDL_ShowWindow(window_);
  if (placement && placement->fullScreen) SetFullScreen(true);
}

WindowPlacement SdlWindow::Placement() const {
  WindowPlacement now = windowed_;
  now.fullScreen = fullScreen_;
  return now;
}

void SdlWindow::SetFullScreen(bool fullScreen) {
  if (fullScreen == fullScreen_) return;
  // Taken before the switch, because NoteWindowed records nothing once the window is full screen.
  if (fullScreen) NoteWindowed();
  // On failure fullScreen_ keeps its old value, so Placement still matches the window.
  if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::fprintf(stderr, "pindrelle: cannot switch full screen: %s\n", SDL_GetError());
    return;
  }
  fullScreen_ = fullScreen;
  if (!fullScreen) {
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
}

void SdlWindow::NoteWindowed() {
  // Both the flag and SDL's state are checked, so a full-screen or minimised size never replaces
  // the one to return to.
  if (fullScreen_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) != 0) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

void SdlWindow::DiscardEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
}

float SdlWindow::SecondsSinceLastFrame() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  // Subtracting as integers keeps the precision a float would lose on a large counter: 16,000,000
  // ticks at 1,000,000,000 per second give 0.016.
  const float seconds = static_cast<float>(now - lastFrame_) / static_cast<float>(SDL_GetPerformanceFrequency());
  lastFrame_ = now;
  return seconds;
}

bool OpenUrlWithSystem(const char* url) { return SDL_OpenURL(url) == 0; }

}  // namespace pd::sdl
