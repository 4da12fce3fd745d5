#pragma once
// Where the 16:9 frame sits in the window, so the camera can turn window pixels into world
// points. Backends set it when the window opens or changes size; headless keeps the default,
// the full 1280×720 frame.
#include "engine/render/Viewport.h"

namespace pd::engine {

/// Sets the frame's rectangle in window pixels (a window: LetterboxViewport of its size).
void SetOutputViewport(const Viewport& viewport);
/// The frame's rectangle in window pixels; {0, 0, 1280, 720} until a backend sets it.
const Viewport& OutputViewport();

}  // namespace pd::engine
