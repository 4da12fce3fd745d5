#pragma once
// The automation protocol's `click PATH`: a press and a release at the button's centre,
// pushed into the input system so they go through the same UI event system as a finger
// would (down in the next frame, up in the frame after). The caller runs the frames.
#include <optional>
#include <string>

#include "engine/render/Viewport.h"
#include "platform/SceneObject.h"

namespace pd::engine {

class InputSystem;

struct ClickResult {
  bool pressed = false;  ///< the press and release were queued
  std::string error;     ///< why not, when not: not found, inactive, not interactable, covered by …

  explicit operator bool() const { return pressed; }
};

/// Why the Button on `object` cannot be clicked now through a viewport, or nullopt when a
/// press at its centre would reach it: no button, inactive, not interactable, off screen, or
/// covered by a raycast target drawn above it (named by its path).
std::optional<std::string> WhyNotClickable(const SceneObject& object, const Viewport& viewport);
/// Queues a press and a release at the button's centre when it can be clicked and the
/// pointer is not held; otherwise presses nothing and says why.
ClickResult Click(const SceneObject& object, InputSystem& input);
/// The same through the run's input system.
ClickResult Click(const SceneObject& object);

}  // namespace pd::engine
