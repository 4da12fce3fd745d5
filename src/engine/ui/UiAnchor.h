#pragma once
// Where an anchored UI element goes on the screen: the 1920×1080 canvas is centred in the
// screen's 16:9 frame, and an element anchored to an edge or a corner moves out with that
// edge of the safe area; a Fill element grows to cover the whole view.
#include "engine/render/Viewport.h"
#include "engine/ui/CanvasPose.h"
#include "platform/UiCanvas.h"

namespace pd::engine {

/// How an anchor moves and grows an element on a screen (canvas units).
struct AnchorPlacement {
  Vec2 shift{};  ///< added to its canvas position
  Vec2 grow{};   ///< added to its size on the canvas
  constexpr bool operator==(const AnchorPlacement&) const = default;
};

/// The placement of an element with that anchor at that canvas position in the viewport;
/// none at 16:9 without an inset.
AnchorPlacement PlaceAnchor(UiAnchor anchor, Vec2 position, const Viewport& viewport);

/// Moves and grows a rect as its UiRect's anchor asks on the screen now (OutputViewport); a
/// rect without a UiRect, or centred, stays as it is.
void ApplyAnchor(const UiRect* uiRect, CanvasRect& rect);

}  // namespace pd::engine
