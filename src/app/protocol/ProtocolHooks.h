#pragma once
// The seams between the automation protocol and engine parts that plug in as they are built:
// input, the UI event system, offscreen pictures and extra object descriptions. The runtime
// fills them; while a hook is empty its command answers "… is not available yet".
// A hook reports a failure by throwing (any std::exception); its message becomes the error.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/NavKeys.h"
#include "platform/Math.h"

namespace pd {
class SceneObject;
}

namespace pd::app {

struct ProtocolHooks {
  /// A world point (world units) in window pixels, through the main camera.
  std::function<Vec2(Vec2 world)> worldToScreen;
  /// The primary pointer goes down at a window pixel; takes effect at the next frame.
  std::function<void(Vec2 screen)> pointerDown;
  /// The primary pointer moves to a window pixel; takes effect at the next frame.
  std::function<void(Vec2 screen)> pointerMove;
  /// The primary pointer is released; takes effect at the next frame.
  std::function<void()> pointerUp;
  /// Presses and releases the UI button over the next two frames, through the UI event
  /// system; throws, pressing nothing, when it is not interactable or something covers it.
  std::function<void(SceneObject& button)> click;
  /// A key or controller button goes down (true) or up (the next frame sees it).
  std::function<void(engine::NavKey key, bool down)> key;
  /// A controller's left stick moves (x right, y up, −1..1 each).
  std::function<void(Vec2 axes)> stick;
  /// Draws the current frame offscreen at 1280×720 and writes it as a PNG file; returns the
  /// texts drawn, each {"text", "box", "drawn"} with boxes [minX,minY,maxX,maxY] in canvas units.
  std::function<nlohmann::json(const std::string& file)> screenshot;
  /// Each adds its keys (colour, text, bounds …) to the `get object` description.
  std::vector<std::function<void(const SceneObject&, nlohmann::json&)>> describers;
};

}  // namespace pd::app
