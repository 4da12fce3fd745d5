#pragma once
// Where a UI element sits on its canvas: the composed local position, rotation and scale of
// the objects between it and its Canvas, in canvas units (origin at the centre, y up).
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace pd::engine {

struct CanvasPose {
  Vec2 position{};        ///< canvas units
  float rotation = 0.0f;  ///< degrees, counter-clockwise
  Vec2 scale{1.0f, 1.0f};

  /// The pose of a child whose transform is `local` (scale, then rotate, then move, as in the world).
  CanvasPose Child(const Transform& local) const;
  /// A point of this element's local space, on the canvas.
  Vec2 ToCanvas(Vec2 local) const;
  /// A canvas point in this element's local space (0 on an axis whose scale is 0).
  Vec2 ToLocal(Vec2 canvas) const;
};

/// An axis-aligned box on the canvas (canvas units).
struct CanvasBox {
  Vec2 min{};
  Vec2 max{};
};

/// A rect of `size` (local units) centred on a pose.
struct CanvasRect {
  CanvasPose pose{};
  Vec2 size{};

  /// The rect's size on the canvas: size times the pose's scale (absolute).
  Vec2 ScaledSize() const;
  /// True when the canvas point lies inside the rect (edges included); never for a zero scale.
  bool Contains(Vec2 canvasPoint) const;
  /// The smallest axis-aligned box around the (possibly rotated) rect.
  CanvasBox Bounds() const;
};

}  // namespace pd::engine
