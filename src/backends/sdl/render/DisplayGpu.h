#pragma once
// Whether the window's display can draw OpenGL on a graphics card. An X server without direct
// rendering (Xvfb, a VNC server) gives OpenGL only through Mesa's software rasteriser, which
// loads LLVM (some 60 MiB resident) and a thread per core to draw what SDL's own software
// renderer draws with less memory and CPU.
struct SDL_Window;

namespace pd::sdl {

/// False only for an X11 display that offers no direct rendering (neither DRI3, DRI2 nor the
/// NVIDIA driver's GLX); true elsewhere (Wayland, other systems), and when it cannot be told.
bool DisplayHasGpu(SDL_Window* window);

}  // namespace pd::sdl
