#pragma once
// The world camera: orthographic, centred on its object's position. Its 16:9 area (the level's
// canvas) is always in view; a wider or taller screen shows more of the world around it. It
// turns window pixels into world points (the pointer) and back, through the window's 16:9 frame.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rendering.h"

namespace pd {

class Camera : public Registered<Camera, Component> {
 public:
  static constexpr const char* kTypeName = "Camera";

  float halfHeight = 15.0f;                             ///< half the visible height (world units); width follows at 16:9
  Color backgroundColor{0.97f, 0.94f, 0.89f, 1.0f};     ///< the paper behind the world
  BackgroundStyle backgroundStyle = BackgroundStyle::Vignette;
  float backgroundShade = 0.10f;                        ///< how much darker the shaded end of the backdrop is, 0..1

  /// Half the visible width (world units): about 26.7 at the default half-height.
  float HalfWidth() const { return halfHeight * 16.0f / 9.0f; }
  /// The world point under a window pixel (origin top-left, y down), through the output frame.
  Vec2 ScreenToWorld(Vec2 windowPx) const;
  /// A world point (world units) in window pixels; the inverse of ScreenToWorld.
  Vec2 WorldToScreen(Vec2 world) const;

  static void Describe(Fields<Camera>& f) {
    f.Field("halfHeight", &Camera::halfHeight)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("backgroundStyle", &Camera::backgroundStyle)
        .Field("backgroundShade", &Camera::backgroundShade);
  }
};

/// The first active, enabled Camera of the loaded scenes in tree order, or nullptr.
Camera* MainCamera();

}  // namespace pd
