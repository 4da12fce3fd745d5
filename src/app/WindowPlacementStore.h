#pragma once
// The window's size, place and full-screen state kept in the stored settings between runs, and
// the safe-area inset set for the screen it opens on.
#include <optional>

#include "backends/sdl/window/SdlWindow.h"
#include "engine/render/Viewport.h"

namespace pd::app {

/// The placement stored by the last windowed run; nothing when none was stored.
std::optional<sdl::WindowPlacement> LoadWindowPlacement();
/// Stores the placement as one grouped write.
void SaveWindowPlacement(const sdl::WindowPlacement& placement);
/// The stored WindowSafeInset ("L,T,R,B" in window points, as --safe-inset takes it): none
/// when unset; a damaged value is logged with the key and what it holds, and no inset used.
engine::SafeInset LoadSafeInset();

}  // namespace pd::app
