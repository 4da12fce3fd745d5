#pragma once
// Where the 16:9 frame sits in the window, and the view and safe area around it, so the camera
// can turn window pixels into world points and anchored UI finds the screen's edges. Backends
// set it every frame (a resized window is laid out again at once); headless sets it from
// --size and --safe-inset, 1280×720 without them.
#include "engine/render/Viewport.h"

namespace pd::engine {

/// Sets the frame's rectangle in window pixels (a window: FitViewport of its size and inset).
void SetOutputViewport(const Viewport& viewport);
/// The frame's rectangle in window pixels; {0, 0, 1280, 720} until a backend sets it.
const Viewport& OutputViewport();

}  // namespace pd::engine
