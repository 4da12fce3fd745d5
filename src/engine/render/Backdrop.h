#pragma once
// The soft backdrop behind the world: flat, a vertical gradient or a vignette.
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/Viewport.h"

namespace pd::engine {

/// The backdrop colour shaded by amount (0..1) towards a deeper tone of itself.
Color ShadeColor(Color color, float amount);

/// Appends the backdrop covering the viewport (it may spill outside: the frame is clipped).
void AddBackdrop(Mesh& mesh, const Viewport& viewport, Color color, BackgroundStyle style, float shade);

}  // namespace pd::engine
