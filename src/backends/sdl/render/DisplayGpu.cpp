#include "backends/sdl/render/DisplayGpu.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace pd::sdl {
namespace {

// The extensions through which an X server hands OpenGL to a graphics card.
constexpr const char* kDirectRendering[] = {"DRI3", "DRI2", "NV-GLX"};

}  // namespace

bool DisplayHasGpu(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // SDL loads libX11 itself; asking it for the one function keeps the game from linking it.
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (x11 == nullptr) return true;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  const auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension"));
  bool found = query == nullptr;
  for (const char* extension : kDirectRendering) {
    int opcode = 0, event = 0, error = 0;
    if (!found) found = query(info.info.x11.display, extension, &opcode, &event, &error) != 0;
  }
  SDL_UnloadObject(x11);
  return found;
#else
  (void)window;
  return true;
#endif
}

}  // namespace pd::sdl
