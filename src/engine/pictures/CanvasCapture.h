#pragma once
// How the engine draws the canvas without its UI into a picture; the runtime installs the way.
#include <functional>
#include <memory>

#include "engine/render/Picture.h"

namespace pd::engine {

/// Draws the current world (backdrop, sprites, trails, particles, world texts; no UI) at
/// width × height; nullptr when it cannot.
using CanvasCapture = std::function<std::shared_ptr<const Picture>(int width, int height)>;

void SetCanvasCapture(CanvasCapture capture);
/// The installed capture; empty before the runtime installs one.
const CanvasCapture& InstalledCanvasCapture();

}  // namespace pd::engine
