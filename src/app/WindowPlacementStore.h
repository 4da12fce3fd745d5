#pragma once
// The window's size, place and full-screen state kept in the stored settings between runs.
#include <optional>

#include "backends/sdl/window/SdlWindow.h"

namespace pd::app {

/// The placement stored by the last windowed run; nothing when none was stored.
std::optional<sdl::WindowPlacement> LoadWindowPlacement();
/// Stores the placement as one grouped write.
void SaveWindowPlacement(const sdl::WindowPlacement& placement);

}  // namespace pd::app
