#pragma once
// Helpers of the won panel's painting view: the toolbar kept at the foot of the screen while
// the panel slides away, the canvas captured without the game's own marks (the ball tube, the
// goal), and a signature ink that reads on the light and on the dark background.
#include <functional>
#include <vector>

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace pindrelle {

/// Moves `toolbar` back by what its panel moved, so that it stays where it is on screen.
void KeepInPlace(pd::SceneObject& toolbar, pd::Vec3 panelMoved);

/// Runs `capture` with every drawn part of `leftOut` (and their children) switched off, and
/// switches them on again afterwards, also when `capture` throws.
void WithoutDrawing(const std::vector<pd::Ref<pd::SceneObject>>& leftOut, const std::function<void()>& capture);

/// The signature's ink on the light background (dark) or on the dark one (light).
pd::Color SignatureInk(bool darkBackground);

}  // namespace pindrelle
